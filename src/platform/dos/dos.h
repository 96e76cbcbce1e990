// SPDX-License-Identifier: MIT
// DOS file services over the host file system, seen through a DOS view: 8.3 names in capitals,
// with a short alias for every host name that is not one. Every listed name opens.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "dosview/dos_view.h"
#include "platform/dos/host_io.h"

// Attributes.
inline constexpr std::uint8_t ReadOnly = 0x01;
inline constexpr std::uint8_t Hidden = 0x02;
inline constexpr std::uint8_t SysFile = 0x04;
inline constexpr std::uint8_t VolumeID = 0x08;
inline constexpr std::uint8_t Directory = 0x10;
inline constexpr std::uint8_t Archive = 0x20;
inline constexpr std::uint8_t AnyFile = 0x3F;

// DOS error codes used by the search and the files.
inline constexpr int FileNotFound = 2;
inline constexpr int PathNotFound = 3;
inline constexpr int AccessDenied = 5;
inline constexpr int NoMoreFiles = 18;
inline constexpr int DiskWriteError = 101;

struct SearchRec {
  std::string Name;  // the DOS name of the entry found
  std::uint8_t Attr = 0;
  std::int32_t Size = 0;
  // The rest of the search, taken at FindFirst: the names and, beside them, their attributes
  // and sizes.
  std::vector<std::string> pending;
  std::vector<std::uint8_t> pendingAttr;
  std::vector<std::int32_t> pendingSize;
  std::size_t next = 0;
};

// The status of the last FindFirst or FindNext: 0 when an entry was found.
extern int DosError;

// Lists "." and ".." first, then the other entries sorted by DOS name; host names beginning
// with "." are left out. A directory that can't be read still lists "." and "..". The pattern
// matches DOS names with DOS wildcard rules.
void FindFirst(std::string_view pattern, std::uint8_t attr, SearchRec& rec);
void FindNext(SearchRec& rec);

// The current directory: the full host path, never cut. A directory that was removed gives
// the path it had, and empty when even that is unknown.
void GetDir(std::uint8_t drive, std::string& dir);
// Stops the program with the run-time error stop when the directory can't be entered.
void ChDir(std::string_view path);
// The same with I/O checking off: the result is what IOResult would return, 0 on success.
int TryChDir(std::string_view path);

namespace dos {
// Maps a name the program uses to the host path it stands for, in the current directory: a
// name of the last directory search of this directory stands for the entry it was listed for,
// even when that entry has gone since; other names go by exact host name, then
// case-insensitive, then the aliases of that directory. A name holding a separator is taken
// as a host path. Unknown names map to themselves, so opening them fails.
std::filesystem::path HostPath(std::string_view name);

// The DOS view of a directory (see dosview/dos_view.h); a stop request ends a long scan.
std::vector<DosEntry> ListDosView(const std::filesystem::path& directory);

// Removes what writes of this program left in directory when their run ended before they did
// (a crash, SIGKILL): hidden temporary files of x_NAME.bmp and x_NAME.64P, regular files of
// this user, whose writing process is gone and which have not changed for ten minutes, so no
// write still under way (in another program here, or on another machine sharing the folder)
// loses its file. Links are never followed. Anything that can't be looked at stays.
void RemoveStaleWrites(const std::filesystem::path& directory);

// The host's error number of a failed call (errno; GetLastError on Windows), as the original
// run time numbers it. One with no counterpart is a disk write error (101) when writing and a
// disk read error (100) otherwise.
int IoErrorFromHost(int err, bool writing = false);
}  // namespace dos

// The I/O result of the last file operation made with checking off; reading it clears it.
// While it is not 0, further file operations do nothing, as in the original run time.
int IOResult();
// The test the program makes after a file operation: the run-time error stop when it failed,
// naming the operation and the file.
void CheckIO();

// An untyped file of bytes (Assign, Reset, Rewrite, BlockRead, BlockWrite, FileSize, Close).
// A Rewrite writes beside the target and Close renames the finished file over it, so a failure
// never leaves a broken file behind: the target keeps what it had.
class ByteFile {
 public:
  ByteFile() = default;
  ByteFile(const ByteFile&) = delete;
  ByteFile& operator=(const ByteFile&) = delete;
  ~ByteFile();

  void Assign(std::string_view name);
  void Reset(std::uint16_t recordSize = 128);
  void Rewrite(std::uint16_t recordSize = 128);
  void BlockRead(void* buffer, std::uint16_t count);
  void BlockWrite(const void* buffer, std::uint16_t count);
  std::int32_t FileSize();
  void Close();

 private:
  void Fail(int code, const char* operation);
  // Closes without a word; an unfinished write is thrown away with its temporary file.
  void Discard() noexcept;
  std::string name_;
  std::filesystem::path target_;
  std::filesystem::path temp_;
  dos::detail::HostFile file_;
  bool writing_ = false;
  int writeError_ = 0;  // the first failure of this write; Close then keeps the old file
  std::uint16_t recordSize_ = 128;
  // The program writes a bitmap one byte per call; the bytes are gathered here and go to the
  // temporary file in blocks.
  std::vector<std::uint8_t> unwritten_;
  bool Flush();
};

// A text file read one character at a time. Bytes come back as they are, with no line-end
// translation; past the end every read gives 26 (Ctrl-Z) and that is no error.
class TextFile {
 public:
  TextFile() = default;
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  ~TextFile();

  void Assign(std::string_view name);
  void Reset();
  std::uint8_t ReadChar();
  void Close();

 private:
  void Fail(int code, const char* operation);
  std::string name_;
  dos::detail::HostFile file_;
  std::vector<std::uint8_t> buffer_;
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  bool atEnd_ = false;
};
