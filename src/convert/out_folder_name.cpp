// SPDX-License-Identifier: MIT
#include "convert/out_folder_name.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <system_error>

namespace {

// Entries are lower case and keep the dot, to match what extension() returns once lowered.
constexpr std::array<std::string_view, 8> ImageExtensions = {".bmp", ".64p", ".ico",  ".png",
                                                             ".gif", ".jpg", ".jpeg", ".99p"};

bool EndsLikeAnImage(const std::filesystem::path& folder) {
  // For "out/A.BMP" this gives ".BMP", lowered to ".bmp" and found. "a.bmp/" has an empty filename
  // and so no extension, and passes.
  std::string extension = folder.filename().extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return std::find(ImageExtensions.begin(), ImageExtensions.end(), extension) !=
         ImageExtensions.end();
}

}  // namespace

std::string OutFolderNameProblem(const std::filesystem::path& folder) {
  // With ec a failed look does not throw; it counts as not there, and the ending decides.
  // symlink_status looks at the link itself, so even a dangling link counts as there.
  std::error_code ec;
  // A folder that is there is taken whatever its name; whatever else is there is said later.
  if (std::filesystem::exists(std::filesystem::symlink_status(folder, ec))) return {};
  if (!EndsLikeAnImage(folder)) return {};
  return "-o takes a folder, not a file name (to write into a folder of that name, make it first)";
}
