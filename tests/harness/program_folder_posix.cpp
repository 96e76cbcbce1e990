// SPDX-License-Identifier: MIT
#include <system_error>

#include "harness/program_folder.h"

namespace harness {

// Reads the /proc/self/exe link and drops the file name; a failed read gives an empty path.
std::filesystem::path TestProgramFolder() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : exe.parent_path();
}

}  // namespace harness
