// SPDX-License-Identifier: MIT
// korvantis-convert run as a user runs it, from a shell.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace command {

struct Result {
  int status;
  std::string output;  // stdout and stderr together
};

// Runs the shell line with the converter's path for $KC; its output is what reaches the pipe.
inline Result RunShell(const std::string& line) {
  const std::string command = std::string("KC='") + KORVANTIS_CONVERT_BIN + "'; export KC; " + line;
  Result result{-1, {}};
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  std::array<char, 4096> chunk{};
  while (std::fgets(chunk.data(), chunk.size(), pipe) != nullptr) result.output += chunk.data();
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// The converter with these arguments, stdout and stderr together.
inline Result Run(const std::string& arguments) {
  return RunShell("timeout 60 \"$KC\" " + arguments + " 2>&1");
}

}  // namespace command
