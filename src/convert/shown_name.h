// SPDX-License-Identifier: MIT
// Names as messages show them. A name is outside input: a control character in it could clear
// the terminal or start a line of its own, so such names are shown in the shell's quoting, as
// the core utilities show them ('a'$'\n''b'), and every other name as it is.
#pragma once

#include <string>
#include <string_view>

// The name as it is when every byte of it is printable UTF-8; otherwise quoted, the printable
// runs in '...' and control characters and bytes that are no UTF-8 as $'\n' or $'\033'.
std::string ShownName(std::string_view name);

// A whole message whose parts are not known, such as a parse error that repeats an argument:
// control characters (line ends too) and bytes that are no UTF-8 escaped in place as \n or
// \033.
std::string ShownText(std::string_view text);
