// SPDX-License-Identifier: MIT
#include "icons/icon_reader.h"

#include "formats/png/icon_file.h"
#include "platform/dos/dos_file_source.h"

namespace {
constexpr int DiskReadError = 100;
}

// The whole picture is read before anything is drawn, so an entry that cannot be read leaves
// the screen as it was.
int ReadIconPicture(std::string_view name, IconPicture& picture) {
  DosFileSource file(name);
  if (file.Error() != 0) return file.Error();
  const IconRead read = ReadIconFile(file);
  if (read.outcome == IconRead::Outcome::ReadFailed) {
    return file.Error() != 0 ? file.Error() : DiskReadError;
  }
  picture = read.picture;
  return 0;
}
