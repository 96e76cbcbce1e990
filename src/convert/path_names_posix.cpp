// SPDX-License-Identifier: MIT
#include "convert/path_names.h"

// Finds file names and folders by the last '/' in a path, and joins the two again.
std::size_t NameStart(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? 0 : slash + 1;
}

std::string FolderOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  // The root keeps its slash: "/a" gives "/", while "in/a" gives "in".
  return std::string(path.substr(0, slash == 0 ? 1 : slash));
}

std::string JoinedPath(const std::string& folder, std::string_view name) {
  std::string path = folder;
  if (!path.ends_with('/')) path += '/';
  path += name;
  return path;
}
