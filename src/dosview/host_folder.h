// SPDX-License-Identifier: MIT
// The host's folders, read one entry at a time: the one place the DOS view asks the host
// anything. One implementation per system (host_folder_posix.cpp, host_folder_windows.cpp).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace dos::detail {

// Why a folder could not be read.
enum class FolderRead {
  Ok,
  Unreadable,  // it is there, but its entries may not be read
  Missing,     // no such folder, or not a folder
};

// What an entry is, links followed. Other: a device, a FIFO, a socket, a link that leads
// nowhere, an entry that went while it was looked at.
enum class HostKind { File, Folder, Other };

class HostFolder {
 public:
  explicit HostFolder(const std::filesystem::path& folder);
  ~HostFolder();
  HostFolder(const HostFolder&) = delete;
  HostFolder& operator=(const HostFolder&) = delete;

  FolderRead Status() const { return status_; }
  // Moves to the next entry; false at the end. "." and ".." never come, nor what the host
  // itself keeps out of sight (on Windows, hidden and system entries), nor a name that has no
  // UTF-8 spelling there.
  bool Next();
  // The entry's name: UTF-8 on Windows, the host's bytes elsewhere.
  const std::string& Name() const { return name_; }
  // What the entry is, with its size for a file when size is asked for (0 otherwise). Asks the
  // host only when the listing did not already say.
  HostKind Kind(bool withSize, std::int64_t& size);

  struct State;

 private:
  std::unique_ptr<State> state_;
  FolderRead status_ = FolderRead::Missing;
  std::string name_;
};

}  // namespace dos::detail
