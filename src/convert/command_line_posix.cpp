// SPDX-License-Identifier: MIT
#include <unistd.h>

#include "convert/command_line.h"

// Copies argv byte for byte without checking its encoding; the terminal is only asked about, never
// changed.
std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

bool StandardErrorIsTerminal() {
  return isatty(STDERR_FILENO) == 1;
}

Utf8Console::Utf8Console() = default;
Utf8Console::~Utf8Console() = default;
