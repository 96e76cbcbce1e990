// SPDX-License-Identifier: MIT
// windows.h as the Windows host includes it: without the min and max macros that break
// std::min and std::max, and without the parts of the API it does not use.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
