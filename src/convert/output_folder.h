// SPDX-License-Identifier: MIT
// The folder the converter writes into, held open. Each file appears whole or not at all: a new
// name gets an unnamed file linked in once it is complete, an existing one is replaced by a
// rename. Nothing is synced per file; one Sync at the end makes them all durable.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <span>
#include <string>

class OutputFolder {
 public:
  // Opens the folder; on failure, Failure() says why and nothing can be written.
  explicit OutputFolder(const std::filesystem::path& folder);
  ~OutputFolder();
  OutputFolder(const OutputFolder&) = delete;
  OutputFolder& operator=(const OutputFolder&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Failure() const { return failure_; }

  // Writes the bytes as name, made with mode (before the umask); empty on success, otherwise
  // why not. Safe from many threads.
  std::string Write(const std::string& name, std::span<const std::uint8_t> bytes,
                    unsigned mode = 0666) const;
  // Whether name in the folder is that file itself (not a link to it).
  bool Holds(const std::string& name, const struct stat& file) const;
  // Empty on success, otherwise why the files may not be on the disk.
  std::string Sync() const;

 private:
  std::string WriteUnnamed(const std::string& name, std::span<const std::uint8_t> bytes,
                           unsigned mode, bool& unsupported) const;
  std::string WriteAndRename(const std::string& name, std::span<const std::uint8_t> bytes,
                             unsigned mode) const;

  int fd_ = -1;
  std::string failure_;
  std::set<std::string> existing_;  // the names there when the folder was opened
};
