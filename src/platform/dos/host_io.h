// SPDX-License-Identifier: MIT
// The host calls beneath the DOS files, one implementation per system (host_io_posix.cpp,
// host_io_windows.cpp). What can fail returns 0 or the run time's error number for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace dos::detail {

// An open host file, closed when it goes.
class HostFile {
 public:
  HostFile() = default;
  ~HostFile();
  HostFile(HostFile&& other) noexcept;
  HostFile& operator=(HostFile&& other) noexcept;
  HostFile(const HostFile&) = delete;
  HostFile& operator=(const HostFile&) = delete;

  bool IsOpen() const;
  // 0, or the error of the close, numbered for a transfer in the given direction.
  int Close(bool writing);

  // The system's handle: a descriptor, or a Windows HANDLE.
  std::intptr_t native = -1;
};

// Opens an existing ordinary file for reading, and only that: a folder and any other kind of
// entry (a FIFO, a device) is refused as access denied, and the open never waits.
int OpenForReading(const std::filesystem::path& path, HostFile& file);
// Reads until count bytes came or the file ended; got says how many came.
int ReadFully(HostFile& file, void* buffer, std::size_t count, std::size_t& got);
// The same from an offset, leaving the file's position alone.
int ReadAt(HostFile& file, std::uint64_t offset, void* buffer, std::size_t count, std::size_t& got);
// Writes all count bytes; a host that takes no more is a disk write error.
int WriteFully(HostFile& file, const void* buffer, std::size_t count);
int SizeOf(HostFile& file, std::uint64_t& size);

// Creates a file that did not exist, for writing only; AlreadyThere when the name is taken.
inline constexpr int AlreadyThere = -1;
int CreateNew(const std::filesystem::path& path, HostFile& file);
// The file's bytes on the disk, not only in the host's cache.
int FlushToDisk(HostFile& file);
// Puts the finished file from in place of to in one step, so to holds either its old bytes or
// the new ones, and makes the change itself durable as far as the host can.
int ReplaceWith(const std::filesystem::path& from, const std::filesystem::path& to);
void RemoveFile(const std::filesystem::path& path) noexcept;

// What an entry at path is, for the DOS file operations.
enum class EntryState {
  Missing,  // nothing there, or nothing that can be looked at
  File,     // an ordinary file
  ReadOnlyFile,
  Folder,
  Other,  // a device, a FIFO, ...
};
// Links followed.
EntryState StateOf(const std::filesystem::path& path);
// Whether path names an ordinary file or a folder that a listing shows, by a name of its own:
// not one the host only answers to, such as Windows' 8.3 short names. spelled is then the path
// with that name as the host spells it, which on a host that ignores case may differ from
// path's.
bool ShownEntry(const std::filesystem::path& path, std::filesystem::path& spelled);

// Which folder a path leads to, told apart from any other now or later on the same host.
struct FolderId {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  std::int64_t birthSeconds = 0;
  std::uint32_t birthNanoseconds = 0;
  bool hasBirth = false;
  bool operator==(const FolderId&) const = default;
};
bool IdentityOf(const std::filesystem::path& folder, FolderId& id);

// The current folder as UTF-8: false when the host can't say. A folder removed while current
// gives the path it had, where the host still knows it.
bool CurrentFolder(std::string& utf8);
int ChangeFolder(const std::filesystem::path& folder);

long ProcessId();
// Whether the process of that number has ended: false while it runs, or when the host can't
// tell.
bool ProcessGone(long pid);
// Removes the ordinary files of folder (never links) that belong to this user, whose names
// wanted takes and which have not changed for quietSeconds. What can't be looked at stays.
void RemoveQuietOwnFiles(const std::filesystem::path& folder, bool (*wanted)(std::string_view),
                         std::int64_t quietSeconds);

}  // namespace dos::detail
