// SPDX-License-Identifier: MIT
// The DOS view of one host directory: pure code over the host's names, shared by the machine's
// directory search and name mapping and by the converter, which has no machine.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dosview/host_folder.h"

namespace dos {

// Called now and then during long scans, so a stop request can end a huge folder's reading;
// null when nothing needs to look.
using StopCheck = void (*)();

// The DOS names of a directory's entries (no "." or ".."), each with its host name, as the
// directory search sees them.
struct DosEntry {
  std::string dosName;
  std::filesystem::path hostName;
  bool isDirectory = false;
};
std::vector<DosEntry> ListDosView(const std::filesystem::path& directory, StopCheck checkStop);

}  // namespace dos

namespace dos::detail {

struct ViewEntry {
  std::string dosName;
  std::string hostName;  // UTF-8 on Windows; on other systems the host's bytes, maybe not UTF-8
  bool isDirectory = false;
  std::int64_t size = 0;
};

// The files and subdirectories of a directory with their DOS names, sorted by DOS name; with
// an extension, only the entries whose aliases would carry it (AliasExtension), which are
// shown just as in the whole view. Says whether the directory could be read.
// Without sizes, every size is 0 and entries the listing calls files or directories are taken
// as it says, with no look of their own.
FolderRead ReadDosView(const std::filesystem::path& directory, std::vector<ViewEntry>& view,
                       StopCheck checkStop,
                       const std::optional<std::string>& extension = std::nullopt,
                       bool sizes = true);

// The first host name in byte order, of an ordinary file or directory that is not hidden,
// equal to name but for the case of ASCII letters; nothing when there is none.
std::optional<std::string> HostNameIgnoringCase(const std::filesystem::path& directory,
                                                std::string_view name, StopCheck checkStop);

}  // namespace dos::detail
