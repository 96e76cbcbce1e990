// SPDX-License-Identifier: MIT
// Converts icon files into the program's two files. Names are planned up front, once for all
// inputs; the conversion of one planned icon reads its file, runs the pure conversion and
// writes the files, and may run on any thread.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "convert/convert_options.h"
#include "convert/input_kind.h"
#include "convert/output_folder.h"
#include "dosview/dos_view.h"

struct ConvertResult {
  std::string warning;  // read as the program reads it, though it is not quite an icon
  std::string note;     // converted as asked, with something worth knowing
  std::string error;    // empty on success
  std::string chosen;   // which image of the file was taken
  int filesWritten = 0;
  // Alias outputs replaced that an earlier run wrote for another input: "x_MYFAVO~1.bmp,
  // written for My Favourite Idea.ico by an earlier run".
  std::vector<std::string> replaced;
  int filesUnchanged = 0;  // already holding their bytes, left as they were
  // Which outputs, by their place in OutputNames, were left as they were: bit 0 the first.
  std::uint8_t unchanged = 0;
};

// An input with the name the program would give it, decided before anything is converted, so
// that two inputs never write the same output, however the work is shared out.
struct PlannedIcon {
  std::string input;  // the path as given
  // The outputs' name after "x_": the DOS name up to its extension, as the program names its
  // files; x_NAME.64P and x_NAME.bmp give NAME back, so they convert to the icon's names.
  std::string baseName;
  std::string error;       // why it is not converted at all; empty when it is
  bool byContent = false;  // named neither .ico, .64p nor .bmp: taken for what its bytes hold
  InputKind kind = InputKind::Icon;  // by its name; by its first bytes when byContent
  bool alias = false;     // the DOS name is an alias (MYFAVO~1.ICO), which depends on the folder
  bool inFolder = false;  // found inside a folder: a link in its place is not followed
};

class NamePlanner {
 public:
  PlannedIcon Plan(std::string input);

 private:
  // The DOS view of the folder of the last input, in the order of the host names: the files
  // found in a folder come one after another, so each folder is listed once however many it
  // holds, and only one listing is kept.
  std::string folder_;
  bool listed_ = false;
  std::vector<dos::detail::ViewEntry> view_;
  std::unordered_map<std::string, std::string> owners_;  // base name -> the input that has it
};

// The files an icon of this base name gives, in the order they are written: x_NAME.bmp,
// x_NAME.64P, x_NAME.png, as asked.
std::vector<std::string> OutputNames(const std::string& baseName, const ConvertOptions& options);

ConvertResult ConvertPlannedIcon(const PlannedIcon& icon, const ConvertOptions& options,
                                 const OutputFolder& out);
