// SPDX-License-Identifier: MIT
// The window program's command line, read the same way by the launcher of every system. The
// launcher plays the part a DOS prompt played: there one changed to a folder and then started
// the program, which reads no command line and takes the folder current at start as its start
// folder. So the launcher answers --help and --version itself, and for FOLDER or FILE.ICO makes
// that folder (or the file's) current before the program begins; the icon itself is handed on,
// for the first "ON" to show. Names are UTF-8.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int UsageError = 2;

// What the arguments ask for: an answer and an exit code, or a folder to start in.
struct Launch {
  std::optional<int> exitCode;        // set: the launcher ends at once with it
  std::string output;                 // for standard output: the help or the version
  std::string error;                  // one line for standard error, without its line break
  std::filesystem::path startFolder;  // empty: the current one
  std::filesystem::path iconToOpen;   // the file named, shown at the first "ON" when an icon
};

// What --help and --version tell besides the options.
struct ProgramFacts {
  std::string_view version;
  std::string_view samplesFolder;
};

Launch ReadArguments(const std::vector<std::string>& args, const ProgramFacts& facts);

// Writes the answer of a launch that ends at once; its exit code, or 1 when the output could
// not be written.
int WriteAnswer(const Launch& launch, std::ostream& out, std::ostream& err);

// Makes the start folder current (nothing to do when it is empty); the error line when it
// cannot be entered, else empty.
std::string EnterStartFolder(const std::filesystem::path& folder);
