// SPDX-License-Identifier: MIT
// korvantis-convert: the program's conversion for many icons at once, from the command line.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "convert/converter.h"
#include "convert/icon_inputs.h"
#include "convert/workers.h"

#ifndef KORVANTIS_VERSION
#define KORVANTIS_VERSION "unknown"
#endif

int main(int argc, char** argv) {
  CLI::App app{
      "Enlarges 32 x 32, 16-colour icon files to 64 x 64 and writes x_NAME.bmp (2166 bytes) and "
      "x_NAME.64P (2054 bytes), byte for byte as KORVANTIS does."};
  app.set_version_flag("--version", std::string("korvantis-convert ") + KORVANTIS_VERSION);

  std::vector<std::string> paths;
  std::string format = "both";
  ConvertOptions options;
  std::string outDir = ".";
  bool quiet = false;
  app.add_option("PATH", paths, "icon files, or folders of them (names ending in .ico)")
      ->required();
  app.add_option("--format", format, "what to write: bmp, 64p or both")
      ->check(CLI::IsMember({"bmp", "64p", "both"}))
      ->capture_default_str();
  app.add_option("--rotate", options.quarterTurns, "quarter turns clockwise, before a mirror")
      ->check(CLI::NonNegativeNumber);
  app.add_flag("--mirror", options.mirror, "mirror left to right");
  app.add_flag("--remap", options.remap,
               "map colour numbers through the icon's own palette to the nearest screen colours");
  app.add_flag("-r,--recursive", options.recursive, "descend into subfolders");
  app.add_option("-o,--out", outDir, "folder to write into")->capture_default_str();
  app.add_flag("-q,--quiet", quiet, "print nothing but errors");
  const long cores = sysconf(_SC_NPROCESSORS_ONLN);
  int jobs = static_cast<int>(cores > 0 ? std::min(cores, 16L) : 1L);
  app.add_option("-j,--jobs", jobs, "worker processes (default: one per core, at most 16)")
      ->check(CLI::Range(1, 64));

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return 2;
  }
  options.writeBitmap = format != "64p";
  options.writeImageBlock = format != "bmp";
  options.outDir = outDir;

  int failures = 0;
  std::vector<std::filesystem::path> inputPaths(paths.begin(), paths.end());
  const auto inputs = CollectIconInputs(inputPaths, options.recursive, std::cerr, failures);
  const bool progress = !quiet && isatty(STDERR_FILENO) && inputs.size() > 5;

  std::error_code ec;
  std::filesystem::create_directories(options.outDir, ec);
  NamePlanner planner;
  std::vector<PlannedIcon> planned;
  for (const auto& input : inputs) planned.push_back(planner.Plan(input));
  // A worker costs a process start: only worth it for a good handful of icons each.
  const int workers = static_cast<int>(std::min<std::size_t>(
      static_cast<std::size_t>(jobs), std::max<std::size_t>(1, inputs.size() / 16)));
  const auto results = ConvertAll(planned, options, workers, [&](std::size_t done) {
    if (progress) std::cerr << "\r\033[Kconverting " << done << "/" << inputs.size() << std::flush;
  });
  if (progress) std::cerr << "\r\033[K";
  for (std::size_t i = 0; i < results.size(); ++i) {
    const ConvertResult& result = results[i];
    if (!result.warning.empty() && !quiet) {
      std::cerr << "korvantis-convert: warning: " << inputs[i].string() << ": " << result.warning
                << "\n";
    }
    if (!result.error.empty()) {
      std::cerr << "korvantis-convert: " << inputs[i].string() << ": " << result.error << "\n";
      ++failures;
    }
  }
  if (progress) std::cerr << inputs.size() << " icons done\n";
  return failures > 0 ? 1 : 0;
}
