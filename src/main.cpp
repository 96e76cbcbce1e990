// SPDX-License-Identifier: MIT
// The desktop program: the machine on a real window, running the program once.
//
// This file is the launcher, the part a DOS prompt played: there one changed to a folder and
// then started the program, which reads no command line and takes the folder current at start
// as its start folder. So the launcher answers --help and --version itself, and for FOLDER or
// FILE.ICO makes that folder (or the file's) current before RunProgram begins; the icon itself
// is handed on, for the first "ON" to show.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "hosts/sdl/sdl_host.h"
#include "shell/program.h"

#ifndef KORVANTIS_VERSION
#define KORVANTIS_VERSION "unknown"
#endif
#ifndef KORVANTIS_SAMPLES_DIR
#define KORVANTIS_SAMPLES_DIR "share/korvantis/samples"
#endif

namespace fs = std::filesystem;

namespace {

constexpr int UsageError = 2;

constexpr std::string_view Usage = "usage: korvantis [FOLDER | FILE.ICO | -h | --help | --version]";

void PrintHelp() {
  std::cout << Usage << "\n\n"
            << "Enlarges 32 x 32, 16-colour Windows icons (766 bytes) to 64 x 64 and saves\n"
               "them as x_NAME.bmp and x_NAME.64P, on a desk console driven by the mouse.\n"
               "\n"
               "  FOLDER       start in FOLDER: the file list opens and files are saved there\n"
               "  FILE.ICO     start in the folder of FILE.ICO; the first ON shows it\n"
               "  -h, --help   show this help and exit\n"
               "  --version    show the version and exit\n"
               "\n"
               "With no argument the program starts in the current folder.\n"
               "Sample icons: " KORVANTIS_SAMPLES_DIR "\n";
}

// What the arguments ask for: a message and an exit code, or a folder to start in (empty for
// the current one).
struct Launch {
  std::optional<int> exitCode;
  fs::path startFolder;
  fs::path iconToOpen;  // the file named, shown at the first "ON" when it is an icon
};

Launch Fail(int code, const std::string& line) {
  std::cerr << "korvantis: " << line << '\n';
  return Launch{code, {}, {}};
}

// A folder is the start folder itself; any other file starts the program in its folder.
Launch StartFor(const std::string& name) {
  std::error_code error;
  const fs::file_status status = fs::status(name, error);
  if (!fs::exists(status)) {
    const std::string reason = error && error != std::errc::no_such_file_or_directory
                                   ? error.message()
                                   : "no such file or folder";
    return Fail(UsageError, name + ": " + reason);
  }
  if (fs::is_directory(status)) return Launch{std::nullopt, name, {}};
  const fs::path file = fs::absolute(name, error);
  return Launch{std::nullopt, fs::path(name).parent_path(), error ? fs::path() : file};
}

Launch ReadArguments(const std::vector<std::string>& args) {
  std::vector<std::string> names;
  bool optionsEnded = false;
  for (const std::string& arg : args) {
    // "--" lets a name that begins with a dash through.
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      const bool help = arg == "-h" || arg == "--help";
      const bool known = help || arg == "--version";
      if (!known) return Fail(UsageError, "unknown option '" + arg + "'; " + std::string(Usage));
      if (args.size() > 1) {
        return Fail(UsageError, arg + " takes no other argument; " + std::string(Usage));
      }
      if (help) {
        PrintHelp();
      } else {
        std::cout << "korvantis " KORVANTIS_VERSION "\n";
      }
      return Launch{0, {}, {}};
    }
    names.push_back(arg);
  }
  if (names.size() > 1) {
    return Fail(UsageError,
                "one folder or file at most, not also '" + names[1] + "'; " + std::string(Usage));
  }
  if (names.empty()) return Launch{};
  return StartFor(names[0]);
}

}  // namespace

int main(int argc, char** argv) {
  const Launch launch = ReadArguments(std::vector<std::string>(argv + 1, argv + argc));
  if (launch.exitCode) {
    std::cout.flush();
    if (!std::cout) {
      std::cerr << "korvantis: cannot write to standard output: " << std::strerror(errno) << '\n';
      return 1;
    }
    return *launch.exitCode;
  }
  if (!launch.startFolder.empty()) {
    std::error_code error;
    fs::current_path(launch.startFolder, error);
    if (error) {
      std::cerr << "korvantis: cannot enter " << launch.startFolder.string() << ": "
                << error.message() << '\n';
      return UsageError;
    }
  }

  SdlHost host;
  const int code = RunProgram(host, launch.iconToOpen);
  if (!host.NoDisplayCause().empty()) std::cerr << host.NoDisplayCause() << '\n';
  return code;
}
