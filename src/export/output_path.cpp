// SPDX-License-Identifier: MIT
#include "export/output_path.h"

#include "toolkit/program_state.h"

std::string OutputPath(std::string_view baseName, std::string_view extension) {
  std::string path = StartDirectory;
  if (path.empty() || path.back() != '/') path += '/';
  path += "x_";
  path += baseName;
  path += extension;
  return path;
}
