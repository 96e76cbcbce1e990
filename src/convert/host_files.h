// SPDX-License-Identifier: MIT
// The host's files and folders as the converter uses them, so that the converter's own logic is
// the same on every system: host_files_posix.cpp and host_files_windows.cpp make these calls.
// Names are UTF-8; a name in a folder is looked up in that folder, never through a link at the
// name itself. Errors are errno values (Windows' own are turned into them), so messages read alike.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

// The host's handle of an open file or folder: a descriptor, or a Windows HANDLE.
using NativeFile = std::intptr_t;
constexpr NativeFile NoFile = -1;

// What a file is and who may read it, in POSIX's mode bits on every system.
namespace file_mode {
constexpr unsigned Type = 0170000;
constexpr unsigned Fifo = 0010000;
constexpr unsigned CharDevice = 0020000;
constexpr unsigned Folder = 0040000;
constexpr unsigned BlockDevice = 0060000;
constexpr unsigned File = 0100000;
constexpr unsigned Link = 0120000;
constexpr unsigned Socket = 0140000;
constexpr unsigned GroupRead = 0040;
constexpr unsigned OthersRead = 0004;
}  // namespace file_mode

struct FileFacts {
  unsigned mode = 0;  // file_mode type and permission bits
  std::uint64_t size = 0;
  bool ours = false;  // belongs to the user this process runs as
  // Which file it is: the same two numbers are the same file.
  std::uint64_t device = 0;
  std::uint64_t number = 0;
};

// An open file, closed at the end of its scope.
class HostFile {
 public:
  HostFile() = default;
  explicit HostFile(NativeFile native) : native_(native) {}
  ~HostFile() { Close(); }
  HostFile(HostFile&& other) noexcept : native_(other.native_) { other.native_ = NoFile; }
  HostFile& operator=(HostFile&& other) noexcept {
    if (this != &other) {
      Close();
      native_ = other.native_;
      other.native_ = NoFile;
    }
    return *this;
  }
  HostFile(const HostFile&) = delete;
  HostFile& operator=(const HostFile&) = delete;

  bool IsOpen() const { return native_ != NoFile; }
  NativeFile Native() const { return native_; }
  // 0, or the errno of a close that failed (a write the disk refused late).
  int Close();

 private:
  NativeFile native_ = NoFile;
};

// A folder held open, so that every name is looked up in the folder that was opened.
class HostFolder {
 public:
  explicit HostFolder(const std::filesystem::path& path);
  ~HostFolder();
  HostFolder(const HostFolder&) = delete;
  HostFolder& operator=(const HostFolder&) = delete;

  bool IsOpen() const { return folder_.IsOpen(); }
  int Error() const { return error_; }  // why it is not open; ENOTDIR for no folder
  NativeFile Native() const { return folder_.Native(); }
  const std::filesystem::path& Path() const { return path_; }

 private:
  HostFile folder_;
  std::filesystem::path path_;
  int error_ = 0;
};

// Calls each(name, type, hidden) for every entry but "." and "..", type as the listing gives it
// (the file_mode type of the entry itself, 0 when the listing does not say), hidden when the
// host itself keeps it out of sight (Windows' hidden and system entries; names beginning with a
// dot are the caller's to judge). opened says whether the folder could be listed at all; the
// result is 0 or why the listing stopped early.
int ListNames(const HostFolder& folder, bool& opened,
              const std::function<void(std::string_view name, unsigned type, bool hidden)>& each);

// The facts of a name of the folder (of a link, not what it points at), or of what the name
// leads to with followLinks; 0 or errno.
int FactsOfName(const HostFolder& folder, const std::string& name, FileFacts& facts,
                bool followLinks = false);
int FactsOfFile(const HostFile& file, FileFacts& facts);
// The facts of a path as given, links followed; 0 or errno.
int FactsOfPath(const std::string& path, FileFacts& facts);

// Opens for reading without waiting on a FIFO or a device and without taking a terminal; a link
// at the name itself is ELOOP with noFollow.
HostFile OpenToRead(const std::string& path, bool noFollow, int& error);
HostFile OpenNameToRead(const HostFolder& folder, const std::string& name, int& error);
// Makes a new file of the folder, never one that is there (EEXIST), never through a link.
HostFile CreateNew(const HostFolder& folder, const std::string& name, unsigned mode, int& error);
// A file of the folder with no name yet, for LinkIn; EOPNOTSUPP where the host has none.
HostFile CreateUnnamed(const HostFolder& folder, unsigned mode, int& error);
// Gives an unnamed file its name, which must be free (EEXIST otherwise); 0 or errno.
int LinkIn(const HostFolder& folder, const HostFile& file, const std::string& name);
// Renames from to to, replacing what is there (EISDIR when that is a folder); 0 or errno.
int Rename(const HostFolder& folder, const std::string& from, const std::string& to);
int Remove(const HostFolder& folder, const std::string& name);

// Writes all bytes: 0, or errno (ENOSPC when the host took none).
int WriteAll(const HostFile& file, std::span<const std::uint8_t> bytes);
// Reads up to into.size() bytes: how many (0 at the end), or -errno.
std::int64_t ReadSome(const HostFile& file, std::span<std::uint8_t> into);
// Reads up to into.size() bytes at offset, leaving any file position alone where the host can.
std::int64_t ReadSomeAt(NativeFile file, std::uint64_t offset, std::span<std::uint8_t> into);
// Starts the disk on the file's data, while the run goes on; ends it where the host knows no
// such hint. Sync makes sure either way.
void StartWriteBack(const HostFile& file);
// The file's data and size made durable; 0 or errno.
int SyncData(const HostFile& file);
// Makes the named file of the folder durable when it is still a file of its own; a name gone,
// or a link or no file now, is passed over. 0 or errno.
int SyncName(const HostFolder& folder, const std::string& name);
// The folder's entries made durable; 0 or errno.
int SyncFolder(const HostFolder& folder);

// The folder locked against other runs for as long as this lives.
class FolderLock {
 public:
  explicit FolderLock(const HostFolder& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  int Error() const { return error_; }  // 0 when held

 private:
  const HostFolder& folder_;
  [[maybe_unused]] NativeFile lock_ = NoFile;  // what holds the lock where the folder cannot
  int error_ = 0;
};

// The permission bits a new file is denied (the umask); read once, before any thread exists.
unsigned NewFileMask();
// This process's number, for temporary names.
unsigned long ProcessNumber();
// The errno of an error the standard library reported.
int ErrnoOf(const std::error_code& error);
