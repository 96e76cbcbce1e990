// SPDX-License-Identifier: MIT
// The folder the converter writes into, held open. Each file appears whole or not at all: a new
// name gets an unnamed file linked in once it is complete, an existing one is replaced by a
// rename. Each file's write-back to the disk starts as it is linked in; Sync at the end waits
// for exactly the files written, so a run never waits for other programs' writes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "convert/alias_record.h"
#include "convert/host_files.h"

class OutputFolder {
 public:
  // Opens the folder; on failure, Failure() says why and nothing can be written.
  explicit OutputFolder(const std::filesystem::path& folder);
  ~OutputFolder();
  OutputFolder(const OutputFolder&) = delete;
  OutputFolder& operator=(const OutputFolder&) = delete;

  bool IsOpen() const { return folder_.IsOpen(); }
  const std::string& Failure() const { return failure_; }

  // Writes the bytes as name, made with mode (before the umask); empty on success, otherwise
  // why not. Safe from many threads.
  std::string Write(const std::string& name, std::span<const std::uint8_t> bytes,
                    unsigned mode = 0666) const;
  // Whether name is there already with exactly these bytes, as a regular file of this user that
  // grants no more than a fresh write with mode would: then it need not be written. Safe from
  // many threads.
  bool AlreadyHolds(const std::string& name, std::span<const std::uint8_t> bytes,
                    unsigned mode = 0666) const;
  // Whether name in the folder is that file itself (not a link to it).
  bool Holds(const std::string& name, const FileFacts& file) const;
  // Syncs every file written since the last Sync and the folder, on up to threads threads. Empty on
  // success, otherwise why the files may not be on the disk.
  std::string Sync(int threads = 1) const;

  // The input an alias output that is there now was written for by an earlier run, as the
  // folder's record of aliases says; empty when it is not known.
  std::string WrittenFor(const std::string& name) const;
  // Notes in that record that name was written for input (empty: for no alias); mode as the
  // file's. Safe from many threads.
  void Remember(const std::string& name, const std::string& input, unsigned mode) const;
  // Writes the record back when it changed; empty on success, otherwise why not.
  std::string SaveRecord() const;

 private:
  std::string WriteUnnamed(const std::string& name, std::span<const std::uint8_t> bytes,
                           unsigned mode, bool& unsupported) const;
  std::string WriteAndRename(const std::string& name, std::span<const std::uint8_t> bytes,
                             unsigned mode) const;

  HostFolder folder_;
  std::string failure_;
  // Whether the listing keeps name: every output's name starts with x_.
  static bool IsOutputName(std::string_view name);

  // The output names there when the folder was opened, with the type the listing gave each
  // (a file_mode type, 0 for none).
  // Sorted by name, looked up by Listed(): a plain array costs half what a hash table does.
  struct ListedName {
    std::string name;
    unsigned type;
  };
  std::vector<ListedName> existing_;
  const ListedName* Listed(std::string_view name) const;
  bool listed_ = false;
  unsigned umask_ = 0;
  std::unique_ptr<AliasRecord> record_;
  mutable std::mutex writtenLock_;
  mutable std::vector<std::string> written_;  // in the order they were linked in
};
