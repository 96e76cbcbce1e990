// SPDX-License-Identifier: MIT
#include "export/output_path.h"

#include "dosview/path_separators.h"
#include "toolkit/program_state.h"

std::string OutputPath(std::string_view baseName, std::string_view extension) {
  // A start directory whose path is unknown (it was removed before the start) has no files.
  if (StartDirectory.empty()) return {};
  std::string path = StartDirectory;
  if (!dos::IsPathSeparator(path.back())) path += dos::PreferredSeparator;
  path += "x_";
  path += baseName;
  path += extension;
  return path;
}
