// SPDX-License-Identifier: MIT
// The directory search: FindFirst takes the whole matching listing at once, FindNext hands it
// out entry by entry.
#include <cstdint>
#include <limits>
#include <string>

#include "dosview/dos_names.h"
#include "dosview/path_separators.h"
#include "dosview/utf8_path.h"
#include "platform/dos/dos.h"
#include "platform/dos/listing.h"
#include "platform/machine.h"

int DosError = 0;

namespace {

void Deliver(SearchRec& rec) {
  if (rec.next >= rec.pending.size()) {
    DosError = NoMoreFiles;
    return;
  }
  rec.Name = rec.pending[rec.next];
  rec.Attr = rec.pendingAttr[rec.next];
  rec.Size = rec.pendingSize[rec.next];
  ++rec.next;
  DosError = 0;
}

void Add(SearchRec& rec, const std::string& name, std::uint8_t attr, std::int64_t size) {
  constexpr std::int64_t Largest = std::numeric_limits<std::int32_t>::max();
  rec.pending.push_back(name);
  rec.pendingAttr.push_back(attr);
  rec.pendingSize.push_back(static_cast<std::int32_t>(size < Largest ? size : Largest));
}

}  // namespace

void FindFirst(std::string_view pattern, std::uint8_t attr, SearchRec& rec) {
  rec.pending.clear();
  rec.pendingAttr.clear();
  rec.pendingSize.clear();
  rec.next = 0;

  // A pattern may name a host directory before its last separator (kept, so a root stays
  // one); without one it is the current.
  std::filesystem::path directory = ".";
  std::string_view namePattern = pattern;
  if (std::size_t slash = pattern.find_last_of(dos::PathMarks); slash != std::string_view::npos) {
    directory = PathFromUtf8(pattern.substr(0, slash + 1));
    namePattern = pattern.substr(slash + 1);
  }

  std::vector<dos::detail::ViewEntry> view;
  const dos::detail::FolderRead read =
      dos::detail::ReadDosView(directory, view, machine::CheckStop);
  const bool unreadable = read == dos::detail::FolderRead::Unreadable;
  if (read != dos::detail::FolderRead::Ok && !unreadable) {
    DosError = PathNotFound;
    return;
  }
  dos::detail::RememberListing(directory, view);

  // Directories only when asked for; ordinary files always. A directory that can be entered
  // but not read still has its own two entries, so there is always a way back.
  bool directories = (attr & Directory) != 0;
  if (directories) {
    for (const char* own : {".", ".."}) {
      if (dos::detail::MatchesPattern(own, namePattern)) Add(rec, own, Directory, 0);
    }
  }
  if (unreadable && rec.pending.empty()) {
    DosError = AccessDenied;
    return;
  }
  for (const dos::detail::ViewEntry& entry : view) {
    if (entry.isDirectory && !directories) continue;
    if (!dos::detail::MatchesPattern(entry.dosName, namePattern)) continue;
    Add(rec, entry.dosName, entry.isDirectory ? Directory : 0, entry.size);
  }
  Deliver(rec);
}

void FindNext(SearchRec& rec) {
  Deliver(rec);
}
