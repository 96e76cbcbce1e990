// SPDX-License-Identifier: MIT
#include "icons/directory_listing.h"

#include <string>

#include "platform/dos/dos.h"
#include "toolkit/program_state.h"

std::array<std::string, NameSlots + 1> NameTable;
int NameCount = 1;
std::string ListExtension;

namespace {

// The end marker must stay inside the table, so a listing stops after this many names.
constexpr int MaxNames = NameSlots - 1;
constexpr std::size_t MaxExtensionLength = 4;

void Store(int slot, const std::string& name) {
  NameTable[slot] = name.substr(0, MaxNameLength);
}

}  // namespace

void ListDirectory() {
  for (int slot = 1; slot <= NameSlots; ++slot) NameTable[slot].clear();
  int s = 1;
  const std::string pattern = "*." + ListExtension.substr(0, MaxExtensionLength);
  SearchRec record;
  FindFirst(pattern, Directory, record);
  Store(s, record.Name);
  while (DosError == 0) {
    s = s + 1;
    // A full table ends the search without a message; slot 999 is then the end marker.
    if (s > MaxNames) break;
    FindNext(record);
    Store(s, record.Name);
  }
  NameTable[s].clear();
  NameCount = s;
}
