// SPDX-License-Identifier: MIT
// The DOS view of one host directory, shared by the search and the name mapping.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dos::detail {

struct ViewEntry {
  std::string dosName;
  std::string hostName;  // the host's bytes, which need not be UTF-8
  bool isDirectory = false;
  std::int64_t size = 0;
};

// The files and subdirectories of a directory with their DOS names, sorted by DOS name; with
// an extension, only the entries whose aliases would carry it (AliasExtension), which are
// shown just as in the whole view. Returns 0, or the errno of a directory that can't be read.
// A stop request to the program ends it during the scan. Without sizes, every size is 0 and
// entries the listing calls files or directories are taken as it says, with no look of their own.
int ReadDosView(const std::filesystem::path& directory, std::vector<ViewEntry>& view,
                const std::optional<std::string>& extension = std::nullopt, bool sizes = true);

// The first host name in byte order, of an ordinary file or directory that is not hidden,
// equal to name but for the case of ASCII letters; nothing when there is none.
std::optional<std::string> HostNameIgnoringCase(const std::filesystem::path& directory,
                                                std::string_view name);

// The listing the program was last shown: the view a directory search took, and of which
// directory. Its names keep standing for the entries they were shown for, whatever changed in
// the directory since, for as long as that directory is the current one.
void RememberListing(const std::filesystem::path& directory, const std::vector<ViewEntry>& view);
// The entry of that listing shown as dosName; null when the current directory is another one
// or the listing showed no such name.
const ViewEntry* ListedEntry(std::string_view dosName);

}  // namespace dos::detail
