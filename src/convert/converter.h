// SPDX-License-Identifier: MIT
// Converts icon files into the program's two files. Names are planned up front, once for all
// inputs; the conversion of one planned icon reads its file, runs the pure conversion and
// writes the files, and may run on any thread.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "convert/convert_options.h"
#include "convert/output_folder.h"

struct ConvertResult {
  std::string warning;  // read as the program reads it, though it is not quite an icon
  std::string note;     // converted as asked, with something worth knowing
  std::string error;    // empty on success
  std::string chosen;   // which image of the file was taken
  int filesWritten = 0;
};

// An input with the name the program would give it, decided before anything is converted, so
// that two inputs never write the same output, however the work is shared out.
struct PlannedIcon {
  std::filesystem::path input;  // as given
  std::string dosName;          // as the program lists it, such as MYFAVO~1.ICO
  std::string baseName;         // the outputs' name after "x_": the DOS name up to its extension
  bool byContent = false;       // its name does not end in .ico: taken only if it holds an icon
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

ConvertResult ConvertPlannedIcon(const PlannedIcon& icon, const ConvertOptions& options,
                                 const OutputFolder& out);

// Plans and converts inputs one at a time on the calling thread, into options.outDir.
class Converter {
 public:
  explicit Converter(ConvertOptions options);
  ConvertResult Convert(const std::filesystem::path& icon);

 private:
  ConvertOptions options_;
  OutputFolder out_;
  NamePlanner planner_;
};
