// SPDX-License-Identifier: MIT
// Converts icons one at a time on the program's own code: the icon reader and the loader's
// drawing, the turns of "R" and "M", and the two writers reading EnlargedArea, on a batch host
// with pacing off. So the files have exactly the bytes the program writes.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "convert/batch_host.h"
#include "convert/convert_options.h"

struct ConvertResult {
  std::string warning;  // the input is not quite the icon the program was made for
  std::string error;    // empty on success
};

// An input with the name the program would give it, decided before anything is converted, so
// that two inputs never write the same output, however the work is shared out.
struct PlannedIcon {
  std::filesystem::path input;  // as given
  std::string dosName;          // as the program lists it, such as MYFAVO~1.ICO
  std::string error;            // why it is not converted at all; empty when it is
};

class NamePlanner {
 public:
  PlannedIcon Plan(const std::filesystem::path& input);

 private:
  // The DOS names of each input folder, listed once: host name -> DOS name.
  std::map<std::filesystem::path, std::map<std::filesystem::path, std::string>> dosNames_;
  std::map<std::string, std::filesystem::path> owners_;  // base name -> the input that has it
};

class Converter {
 public:
  explicit Converter(ConvertOptions options);
  ~Converter();
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  ConvertResult Convert(const PlannedIcon& icon);
  // Plans and converts one input; names are planned across the calls of one converter.
  ConvertResult Convert(const std::filesystem::path& icon);

 private:
  std::string LoadAndWrite(const std::filesystem::path& loadDir, const std::string& dosName,
                           const std::string& baseName);

  BatchHost host_;
  ConvertOptions options_;
  std::filesystem::path startDirectory_;
  std::filesystem::path outDir_;
  NamePlanner planner_;
};
