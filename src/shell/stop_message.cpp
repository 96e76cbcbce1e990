// SPDX-License-Identifier: MIT
#include "shell/stop_message.h"

#include <string_view>

#include "platform/dos/dos.h"
#include "platform/runtime.h"

namespace {

// The operations that write a file; a stop in one of them is about the start folder, where
// every file is saved.
bool Writing(std::string_view operation) {
  // The names are matched whole and in exact case, so a read such as "Reset" falls through to the
  // wording for files that cannot be read.
  return operation == "Rewrite" || operation == "BlockWrite" || operation == "Close";
}

// The order of the tests matters: a full heap is reported as such whatever the operation was, and
// AccessDenied means the folder during a write but the file itself during a read. The texts start
// in lower case and have no full stop; StopMessage adds both.
std::string Cause(int code, std::string_view operation) {
  if (code == HeapOverflow) return "there is no memory left for the picture";
  if (operation == "ChDir") {
    return "the folder KORVANTIS started in cannot be entered any more: it was removed or "
           "renamed";
  }
  if (Writing(operation)) {
    switch (code) {
      case AccessDenied:
        return "the folder cannot be written: start KORVANTIS in a folder of your own";
      case PathNotFound:
      case FileNotFound:
        return "the folder KORVANTIS started in is gone, so nothing can be saved there";
      case DiskWriteError:
        return "the file could not be written, the disk may be full: make room and start "
               "KORVANTIS again; the old file is kept";
      default:
        return "the file could not be written; the old file is kept";
    }
  }
  if (code == AccessDenied) return "a file cannot be read: it is not yours to read";
  return "a file could not be read";
}

}  // namespace

// The operation is what stands before the first space: "Rewrite A.BMP" gives "Rewrite". Without a
// space, find returns npos and substr takes the whole text.
std::string StopMessage(int code, const std::string& line, const std::string& where) {
  const std::string_view operation = std::string_view(where).substr(0, where.find(' '));
  std::string cause = Cause(code, operation);
  // Plain ASCII arithmetic, 't' to 'T'. It holds because each text from Cause is non-empty and
  // starts with a letter from a to z; a new one must too.
  cause[0] = static_cast<char>(cause[0] - 'a' + 'A');
  return line + "\n\n" + cause + ".";
}
