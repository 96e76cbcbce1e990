// SPDX-License-Identifier: MIT
#include "icons/icon_reader.h"

#include "platform/dos/dos.h"

// The whole icon is read before anything is drawn, so an entry that cannot be read leaves the
// screen as it was. With checking off, a failed step makes the rest do nothing, and the one
// test at the end sees the first failure.
int ReadIconFile(std::string_view name, IconChars& chars) {
  TextFile icon;
  icon.Assign(name);
  icon.Reset();
  for (std::uint8_t& c : chars) c = icon.ReadChar();
  icon.Close();
  return IOResult();
}
