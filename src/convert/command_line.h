// SPDX-License-Identifier: MIT
// What the program gets from the system it runs on: its arguments as UTF-8 and the terminal.
// command_line_posix.cpp and command_line_windows.cpp make the host calls.
#pragma once

#include <string>
#include <vector>

// The arguments, the program's name first, as UTF-8: argv itself on POSIX; on Windows the
// command line's own UTF-16 words, as argv has them in the ANSI code page, which cannot hold
// every name.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// Whether standard error is a terminal that takes the progress line's escapes.
bool StandardErrorIsTerminal();

// While it lives, a console shows the program's UTF-8 text as such (on Windows; elsewhere the
// terminal does already).
class Utf8Console {
 public:
  Utf8Console();
  ~Utf8Console();
  Utf8Console(const Utf8Console&) = delete;
  Utf8Console& operator=(const Utf8Console&) = delete;

 private:
  [[maybe_unused]] unsigned before_ = 0;  // the code page the console had (Windows)
};
