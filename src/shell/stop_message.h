// SPDX-License-Identifier: MIT
// What a run-time error stop tells a user who never sees the console: the stop's own line and
// what it means, in plain words.
#pragma once

#include <string>

// line is the console's "Runtime error N at WHERE"; where is WHERE (the operation, then the
// file).
std::string StopMessage(int code, const std::string& line, const std::string& where);
