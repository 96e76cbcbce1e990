// SPDX-License-Identifier: MIT
// What ends the program told in a message box to a user who has no console to read it in (the
// program was started from Explorer, a shortcut or a file's "Open with"). Where the stream the
// text went to reaches a console, a file or a pipe, that is where the user or the script looks,
// and no box waits for an answer; KORVANTIS_STOP_BOX=0 turns the boxes off altogether, as on
// Linux.
#pragma once

#include <string>

#include "hosts/windows/console_output.h"

enum class BoxKind { Information, Error };

// Shows text (UTF-8) in a box, and waits for the user to close it, when the stream it was
// written to reaches nobody.
void ShowWhereUnseen(console_output::Stream writtenTo, BoxKind kind, const std::string& title,
                     const std::string& text);
