// SPDX-License-Identifier: MIT
#include "convert/path_names.h"

namespace {

constexpr std::string_view Separators = "\\/";

bool IsSeparator(char c) {
  return Separators.find(c) != std::string_view::npos;
}

}  // namespace

std::size_t NameStart(std::string_view path) {
  const std::size_t at = path.find_last_of("\\/:");
  return at == std::string_view::npos ? 0 : at + 1;
}

std::string FolderOf(std::string_view path) {
  const std::size_t start = NameStart(path);
  if (start == 0) return ".";
  // "C:" is the drive's current folder, "C:\" and "\" are roots: kept whole. Otherwise the
  // separator goes, as on POSIX.
  const std::string_view before = path.substr(0, start - 1);
  if (!IsSeparator(path[start - 1]) || before.empty() || before.ends_with(':')) {
    return std::string(path.substr(0, start));
  }
  return std::string(before);
}

std::string JoinedPath(const std::string& folder, std::string_view name) {
  std::string path = folder;
  // With the separator the path already has, so in/meer gives in/meer/boot.ico as on POSIX.
  if (path.empty() || (!IsSeparator(path.back()) && path.back() != ':')) {
    const std::size_t last = path.find_last_of(Separators);
    path += last == std::string::npos ? '\\' : path[last];
  }
  path += name;
  return path;
}
