// SPDX-License-Identifier: MIT
#include "launch/launch_arguments.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "dosview/utf8_path.h"

namespace fs = std::filesystem;

namespace {

// Turns the command line into a Launch: either an answer with an exit code, or a folder to enter
// and perhaps a file to show. ReadArguments sorts options from names and gives a single name to
// StartFor, which looks at the file system but changes nothing. The caller tests exitCode first,
// passes a set one to WriteAnswer, and otherwise calls EnterStartFolder before the program runs.
constexpr std::string_view Usage = "usage: korvantis [FOLDER | FILE.ICO | -h | --help | --version]";

std::string Help(const ProgramFacts& facts) {
  return std::string(Usage) +
         "\n\n"
         "Enlarges 32 x 32, 16-colour Windows icons (766 bytes) to 64 x 64 and saves\n"
         "them as x_NAME.bmp and x_NAME.64P, on a desk console driven by the mouse.\n"
         "\n"
         "  FOLDER       start in FOLDER: the file list opens and files are saved there\n"
         "  FILE.ICO     start in the folder of FILE.ICO; the first ON shows it\n"
         "  -h, --help   show this help and exit\n"
         "  --version    show the version and exit\n"
         "\n"
         "With no argument the program starts in the current folder.\n"
         "Sample icons: " +
         std::string(facts.samplesFolder) + "\n";
}

Launch Fail(int code, const std::string& line) {
  Launch launch;
  launch.exitCode = code;
  launch.error = "korvantis: " + line;
  return launch;
}

Launch Answer(std::string output) {
  Launch launch;
  launch.exitCode = 0;
  launch.output = std::move(output);
  return launch;
}

// A folder is the start folder itself; any other file starts the program in its folder.
Launch StartFor(const std::string& name) {
  const fs::path path = PathFromUtf8(name);
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  // The lookup can fail for reasons other than absence, such as a file standing where the path
  // needs a folder; the system's message is kept for those.
  if (!fs::exists(status)) {
    const std::string reason = error && error != std::errc::no_such_file_or_directory
                                   ? error.message()
                                   : "no such file or folder";
    return Fail(UsageError, name + ": " + reason);
  }
  Launch launch;
  if (fs::is_directory(status)) {
    launch.startFolder = path;
    return launch;
  }
  // Made absolute now, because entering startFolder later would make a relative ICONS/A.ICO point
  // to ICONS/ICONS/A.ICO.
  const fs::path file = fs::absolute(path, error);
  // A bare A.ICO has an empty parent, which EnterStartFolder takes as staying put.
  launch.startFolder = path.parent_path();
  if (!error) launch.iconToOpen = file;
  return launch;
}

}  // namespace

Launch ReadArguments(const std::vector<std::string>& args, const ProgramFacts& facts) {
  std::vector<std::string> names;
  bool optionsEnded = false;
  for (const std::string& arg : args) {
    // "--" lets a name that begins with a dash through.
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    // A lone dash is too short to be an option and counts as a name.
    if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      const bool help = arg == "-h" || arg == "--help";
      const bool known = help || arg == "--version";
      if (!known) return Fail(UsageError, "unknown option '" + arg + "'; " + std::string(Usage));
      // Counts the whole command line, so --help is refused even when a name came before it.
      if (args.size() > 1) {
        return Fail(UsageError, arg + " takes no other argument; " + std::string(Usage));
      }
      return Answer(help ? Help(facts) : "korvantis " + std::string(facts.version) + "\n");
    }
    names.push_back(arg);
  }
  // Checked after the loop, so a bad option is reported ahead of a surplus name.
  if (names.size() > 1) {
    return Fail(UsageError,
                "one folder or file at most, not also '" + names[1] + "'; " + std::string(Usage));
  }
  if (names.empty()) return Launch{};
  return StartFor(names[0]);
}

int WriteAnswer(const Launch& launch, std::ostream& out, std::ostream& err) {
  if (!launch.error.empty()) err << launch.error << '\n';
  out << launch.output;
  // Buffered text may fail only when flushed, so the stream is tested afterwards; a failure
  // replaces the launch's own code with 1.
  out.flush();
  if (!out) {
    err << "korvantis: cannot write to standard output: " << std::strerror(errno) << '\n';
    return 1;
  }
  return launch.exitCode.value_or(0);
}

std::string EnterStartFolder(const fs::path& folder) {
  if (folder.empty()) return {};
  std::error_code error;
  fs::current_path(folder, error);
  if (!error) return {};
  return "korvantis: cannot enter " + Utf8OfPath(folder) + ": " + error.message();
}
