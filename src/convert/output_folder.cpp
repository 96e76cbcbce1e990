// SPDX-License-Identifier: MIT
#include "convert/output_folder.h"

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "convert/file_source.h"
#include "convert/flush_files.h"
#include "convert/unchanged_output.h"

namespace {

std::atomic<unsigned long> temporaryCount{0};
const std::string processId = std::to_string(ProcessNumber());

}  // namespace

OutputFolder::OutputFolder(const std::filesystem::path& folder) : folder_(folder) {
  if (!folder_.IsOpen()) {
    failure_ = folder_.Error() == ENOTDIR ? "not a folder" : ErrorWords(folder_.Error());
    return;
  }
  record_ = std::make_unique<AliasRecord>(folder_);
  // A new file's permissions, for the files left as they are. Read here, before any worker
  // exists, as the umask can only be read by setting it.
  umask_ = NewFileMask();
  // One look at what is there, so each file knows whether it replaces one. Only names an output
  // can have: in place, the icons themselves need no room here.
  bool opened = false;
  ListNames(folder_, opened, [&](std::string_view name, unsigned type, bool) {
    if (IsOutputName(name)) existing_.push_back({std::string(name), type});
  });
  // Unlisted, every write takes the way that works for new and old names alike.
  if (!opened) return;
  std::sort(existing_.begin(), existing_.end(),
            [](const ListedName& a, const ListedName& b) { return a.name < b.name; });
  existing_.shrink_to_fit();
  listed_ = true;
}

const OutputFolder::ListedName* OutputFolder::Listed(std::string_view name) const {
  const auto there = std::lower_bound(
      existing_.begin(), existing_.end(), name,
      [](const ListedName& listed, std::string_view wanted) { return listed.name < wanted; });
  return there != existing_.end() && there->name == name ? &*there : nullptr;
}

bool OutputFolder::IsOutputName(std::string_view name) {
  return name.starts_with("x_");
}

OutputFolder::~OutputFolder() = default;

std::string OutputFolder::Write(const std::string& name, std::span<const std::uint8_t> bytes,
                                unsigned mode) const {
  if (!IsOpen()) return failure_;
  // A name already taken is replaced by a rename; so is one the unnamed way cannot write.
  // A name no listing kept may be there: the unnamed way finds out, and falls back.
  bool unsupported = Listed(name) != nullptr;
  std::string why = unsupported ? std::string() : WriteUnnamed(name, bytes, mode, unsupported);
  if (unsupported) why = WriteAndRename(name, bytes, mode);
  if (why.empty()) {
    const std::scoped_lock hold(writtenLock_);
    written_.push_back(name);
  }
  return why;
}

// Unnamed until complete: an interrupted write leaves nothing behind. Only for names not yet
// taken, as a link cannot replace a file.
std::string OutputFolder::WriteUnnamed(const std::string& name, std::span<const std::uint8_t> bytes,
                                       unsigned mode, bool& unsupported) const {
  int error = 0;
  const HostFile file = CreateUnnamed(folder_, mode, error);
  if (!file.IsOpen()) {
    unsupported = error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
    return ErrorWords(error);
  }
  if ((error = WriteAll(file, bytes)) != 0) return ErrorWords(error);
  StartWriteBack(file);
  error = LinkIn(folder_, file, name);
  if (error == 0) return {};
  // Taken since the folder was listed, or no /proc to link through.
  unsupported = error == EEXIST || error == ENOENT;
  return ErrorWords(error);
}

std::string OutputFolder::WriteAndRename(const std::string& name,
                                         std::span<const std::uint8_t> bytes, unsigned mode) const {
  const std::string temporary =
      "." + name + ".part-" + processId + "-" + std::to_string(temporaryCount.fetch_add(1));
  int error = 0;
  HostFile file = CreateNew(folder_, temporary, mode, error);
  if (!file.IsOpen()) return ErrorWords(error);
  error = WriteAll(file, bytes);
  bool written = error == 0;
  if (written) StartWriteBack(file);
  if (const int closed = file.Close(); closed != 0 && written) {
    error = closed;
    written = false;
  }
  if (written && (error = Rename(folder_, temporary, name)) == 0) return {};
  Remove(folder_, temporary);
  return error == EISDIR ? "a folder has its name" : ErrorWords(error);
}

bool OutputFolder::AlreadyHolds(const std::string& name, std::span<const std::uint8_t> bytes,
                                unsigned mode) const {
  if (!IsOpen() || !listed_) return false;
  // A folder, a link or a FIFO there is written over as before, without a look.
  const ListedName* there = Listed(name);
  if (there == nullptr || (there->type != file_mode::File && there->type != 0)) return false;
  return HoldsExactly(folder_, name, bytes, mode & ~umask_, there->type == file_mode::File);
}

bool OutputFolder::Holds(const std::string& name, const FileFacts& file) const {
  FileFacts there;
  return IsOpen() && FactsOfName(folder_, name, there) == 0 && there.device == file.device &&
         there.number == file.number;
}

std::string OutputFolder::Sync(int threads) const {
  if (!IsOpen()) return failure_;
  std::vector<std::string> names;
  {
    const std::scoped_lock hold(writtenLock_);
    names.swap(written_);  // Sync comes once, at the end
  }
  return FlushFiles(folder_, names, threads);
}

std::string OutputFolder::WrittenFor(const std::string& name) const {
  if (!IsOpen()) return {};
  std::string input = record_->WrittenFor(name);
  FileFacts there;
  if (!input.empty() && FactsOfName(folder_, name, there) != 0) return {};
  return input;
}

void OutputFolder::Remember(const std::string& name, const std::string& input,
                            unsigned mode) const {
  if (IsOpen()) record_->Remember(name, input, mode);
}

std::string OutputFolder::SaveRecord() const {
  return IsOpen() ? record_->Save() : std::string();
}
