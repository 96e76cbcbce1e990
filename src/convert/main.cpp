// SPDX-License-Identifier: MIT
// korvantis-convert: the program's conversion for many icons at once, from the command line.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iostream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "convert/command_line.h"
#include "convert/converter.h"
#include "convert/file_source.h"
#include "convert/host_files.h"
#include "convert/icon_inputs.h"
#include "convert/out_folder_name.h"
#include "convert/output_folder.h"
#include "convert/progress.h"
#include "convert/shown_name.h"
#include "convert/workers.h"
#include "dosview/utf8_path.h"

#ifndef KORVANTIS_VERSION
#define KORVANTIS_VERSION "unknown"
#endif

namespace fs = std::filesystem;

namespace {

constexpr const char* Me = "korvantis-convert: ";

// Standard output must have taken everything: a full disk behind it is an error.
int FlushedStatus(int status) {
  std::cout.flush();
  if (!std::cout || std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::cerr << Me << "cannot write to standard output: " << ErrorWords(errno ? errno : EIO)
              << "\n";
    return status == 0 ? 1 : status;
  }
  return status;
}

// Makes the output folder when it is missing; empty when it is there, otherwise why not.
std::string PrepareOutFolder(const fs::path& folder) {
  std::error_code ec;
  const fs::file_status status = fs::status(folder, ec);
  if (fs::exists(status)) return fs::is_directory(status) ? "" : "not a folder";
  fs::create_directories(folder, ec);
  if (!ec) return {};
  const int error = ErrnoOf(ec);
  return error == ENOTDIR || error == EEXIST ? "not a folder" : ErrorWords(error);
}

}  // namespace

int main(int argc, char** argv) {
  EndOnStopSignals();
  const Utf8Console console;
  // Help lines are broken by hand: the formatter does not wrap them, and a terminal is 80 wide.
  CLI::App app{
      "Enlarges 32 x 32, 16-colour icon files to 64 x 64 and writes x_NAME.bmp\n"
      "(2166 bytes) and x_NAME.64P (2054 bytes), byte for byte as KORVANTIS does,\n"
      "or x_NAME.png; reads those .64P and .bmp files back too.",
      "korvantis-convert"};
  // Options are spelled the same everywhere: a path such as /icons is never taken for one.
  app.allow_windows_style_options(false);
  app.set_version_flag("--version", std::string("korvantis-convert ") + KORVANTIS_VERSION);

  std::vector<std::string> paths;
  std::string format = "both";
  ConvertOptions options;
  std::string outDir = ".";
  bool quiet = false;
  bool verbose = false;
  app.add_option("PATH", paths,
                 "icon files or folders of them (their *.ico files),\n"
                 "and x_NAME.64P and x_NAME.bmp files to read back")
      ->required();
  app.add_option("--format", format, "what to write: bmp, 64p, both or png")
      ->check(CLI::IsMember({"bmp", "64p", "both", "png"}))
      ->capture_default_str();
  app.add_option("--rotate", options.quarterTurns, "quarter turns clockwise, before a mirror")
      ->check(CLI::Validator(
          [](std::string& value) {
            return value.size() == 1 && value[0] >= '0' && value[0] <= '3'
                       ? std::string()
                       : std::string("a number from 0 to 3");
          },
          "0..3"));
  app.add_flag("--mirror", options.mirror, "mirror left to right");
  app.add_flag("--remap", options.remap,
               "map colour numbers through the icon's own palette\nto the nearest screen colours");
  app.add_flag("--lenient", options.lenient,
               "read a file that is not a 32 x 32, 16-colour icon\nas the program reads it, with "
               "a warning,\ninstead of refusing it");
  app.add_flag("-r,--recursive", options.recursive, "descend into subfolders");
  app.add_option("-o,--out", outDir, "folder to write into")->capture_default_str();
  app.add_flag("--force", options.force,
               "write every file, also one that already holds\nwhat would be written");
  app.add_flag("-q,--quiet", quiet, "print nothing but errors");
  app.add_flag("-v,--verbose", verbose,
               "name the image taken from each icon file\nand the files left as they were");
  // Past four threads the writes only queue for the output folder's lock and the journal.
  const unsigned cores = std::thread::hardware_concurrency();
  int jobs = static_cast<int>(std::clamp(cores, 1u, 4u));
  app.add_option("-j,--jobs", jobs, "worker threads (default: one per core, at most 4)")
      ->check(CLI::Range(1, 64));

  const std::vector<std::string> arguments = Utf8Arguments(argc, argv);
  std::vector<const char*> words;
  for (const std::string& argument : arguments) words.push_back(argument.c_str());
  try {
    app.parse(static_cast<int>(words.size()), words.data());
  } catch (const CLI::CallForHelp& e) {
    return FlushedStatus(app.exit(e));
  } catch (const CLI::CallForVersion& e) {
    return FlushedStatus(app.exit(e));
  } catch (const CLI::ParseError& e) {
    // The message may repeat an argument as it was typed.
    std::cerr << Me << ShownText(e.what()) << " (see korvantis-convert --help)\n";
    return 2;
  }
  if (const std::string why = OutFolderNameProblem(PathFromUtf8(outDir)); !why.empty()) {
    std::cerr << Me << "-o " << ShownName(outDir) << ": " << why << "\n";
    return 2;
  }
  options.writeBitmap = format == "bmp" || format == "both";
  options.writeImageBlock = format == "64p" || format == "both";
  options.writePng = format == "png";
  options.outDir = PathFromUtf8(outDir);
  // Kept only to be shown: at 100,000 icons the words would cost megabytes.
  options.nameImages = verbose;

  int failures = 0;
  std::vector<fs::path> given;
  for (const std::string& path : paths) given.push_back(PathFromUtf8(path));
  IconInputs inputs = CollectIconInputs(given, options.recursive);
  for (const InputNotice& notice : inputs.notices) {
    if (notice.failure) ++failures;
    if (notice.failure || !quiet)
      std::cerr << Me << ShownName(notice.path) << ": " << notice.words << "\n";
  }
  if (inputs.files.empty()) {
    std::cerr << Me << "no icon found\n";
    return FlushedStatus(1);
  }
  if (const std::string why = PrepareOutFolder(options.outDir); !why.empty()) {
    std::cerr << Me << "--out " << ShownName(outDir) << ": " << why << "\n";
    return FlushedStatus(1);
  }
  const OutputFolder out(options.outDir);
  if (!out.IsOpen()) {
    std::cerr << Me << "--out " << ShownName(outDir) << ": " << out.Failure() << "\n";
    return FlushedStatus(1);
  }

  std::vector<PlannedIcon> planned;
  planned.reserve(inputs.files.size());
  {
    // The planner's listings are only needed until every name is known.
    NamePlanner planner;
    for (std::size_t i = 0; i < inputs.files.size(); ++i) {
      planned.push_back(planner.Plan(std::move(inputs.files[i])));
      planned.back().inFolder = inputs.inFolder[i];
    }
  }
  std::vector<std::string>().swap(inputs.files);
  // Until now a stop signal ends the program at once, as nothing has been written. From here
  // the workers take it, so that every icon under way is finished; held before any thread
  // exists, so that every thread leaves it to ConvertAll.
  HoldStopSignals();

  ProgressLine progress(std::cerr, !quiet && StandardErrorIsTerminal(), planned.size());
  const ConvertAllResult all =
      ConvertAll(planned, options, out, jobs, [&](std::size_t done) { progress.Show(done); });
  ReleaseStopSignals();
  progress.Clear();

  std::size_t icons = 0;
  std::size_t files = 0;
  std::size_t unchanged = 0;
  for (std::size_t i = 0; i < planned.size(); ++i) {
    if (!all.done[i]) continue;
    static const ConvertResult Quiet;
    const ConvertResult& result = all.results[i] ? *all.results[i] : Quiet;
    const IconTally& tally = all.tallies[i];
    const std::string name = ShownName(planned[i].input);
    files += tally.written;
    unchanged += tally.unchanged;
    if (!result.warning.empty() && !quiet) {
      std::cerr << Me << "warning: " << name << ": " << result.warning << "\n";
    }
    for (const std::string& replaced : result.replaced) {
      if (!quiet) std::cerr << Me << "warning: " << name << ": replaces " << replaced << "\n";
    }
    if (!result.error.empty()) {
      std::cerr << Me << name << ": " << result.error << "\n";
      ++failures;
      continue;
    }
    if (!result.note.empty() && !quiet) {
      std::cerr << Me << "note: " << name << ": " << result.note << "\n";
    }
    ++icons;
    if (verbose) {
      std::vector<std::string> outputs = OutputNames(planned[i].baseName, options);
      for (std::string& output : outputs) output = ShownName(output);
      std::cout << name << ": " << result.chosen << UnchangedWords(outputs, tally.unchangedOutputs)
                << "\n";
    }
  }
  if (const std::string why = out.SaveRecord(); !why.empty() && !quiet) {
    std::cerr << Me << "warning: cannot keep the record of alias names in " << ShownName(outDir)
              << ": " << why << "\n";
  }
  // Every file written made durable, finished ones kept after a stop too; nothing else. The
  // disk takes many flushes at once, so more threads than workers shorten the wait.
  constexpr int FlushThreads = 16;
  if (const std::string why = out.Sync(FlushThreads); !why.empty()) {
    std::cerr << Me << "cannot sync " << ShownName(outDir) << ": " << why << "\n";
    ++failures;
  }
  if (all.stopSignal != 0) {
    const auto left = std::count(all.done.begin(), all.done.end(), false);
    std::cerr << Me << "stopped by a signal; " << left << " of " << planned.size()
              << " icons not started\n";
  }
  if (!quiet) std::cout << SummaryLine(icons, files, unchanged, progress.Seconds()) << "\n";
  if (all.stopSignal != 0) return FlushedStatus(128 + all.stopSignal);
  return FlushedStatus(failures > 0 ? 1 : 0);
}
