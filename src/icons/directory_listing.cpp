// SPDX-License-Identifier: MIT
#include "icons/directory_listing.h"

#include <cstddef>
#include <string>

#include "platform/dos/dos.h"
#include "toolkit/program_state.h"

std::vector<std::string> NameTable(NameSlots + 1);
int NameCount = 1;
std::string ListExtension;

namespace {

constexpr std::size_t MaxExtensionLength = 4;

void Store(int slot, const std::string& name) {
  const auto at = static_cast<std::size_t>(slot);
  if (at >= NameTable.size()) NameTable.resize(at + 1);
  NameTable[at] = name.substr(0, MaxNameLength);
}

}  // namespace

void ListDirectory() {
  // Every slot emptied, and a table grown by a big folder back to its own size.
  NameTable.assign(NameSlots + 1, std::string());
  int s = 1;
  const std::string pattern = "*." + ListExtension.substr(0, MaxExtensionLength);
  SearchRec record;
  FindFirst(pattern, Directory, record);
  Store(s, record.Name);
  while (DosError == 0) {
    s = s + 1;
    FindNext(record);
    Store(s, record.Name);
  }
  NameTable[static_cast<std::size_t>(s)].clear();
  NameCount = s;
}
