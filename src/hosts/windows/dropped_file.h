// SPDX-License-Identifier: MIT
// A drop of files on the window (WM_DROPFILES): of several files dropped at once only the first
// counts, as on the other desktops.
#pragma once

#include <optional>
#include <string>

#include "hosts/windows/win32.h"

// The first file of the drop, as a UTF-8 host path; none when it holds no file. The drop is
// ended either way.
std::optional<std::string> TakeFirstDroppedFile(WPARAM drop);
