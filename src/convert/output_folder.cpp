// SPDX-License-Identifier: MIT
#include "convert/output_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>

#include "convert/file_source.h"
#include "convert/flush_files.h"
#include "convert/unchanged_output.h"

namespace {

std::atomic<unsigned long> temporaryCount{0};
const std::string processId = std::to_string(getpid());

bool WriteAll(int fd, std::span<const std::uint8_t> bytes, int& error) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The disk starts on the file now, while the run goes on, so the wait at the end is short.
void StartWriteBack(int fd) {
  sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);  // a hint: Sync makes sure either way
}

}  // namespace

OutputFolder::OutputFolder(const std::filesystem::path& folder) {
  fd_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) {
    failure_ = errno == ENOTDIR ? "not a folder" : ErrorWords(errno);
    return;
  }
  record_ = std::make_unique<AliasRecord>(fd_);
  // A new file's permissions, for the files left as they are. Read here, before any worker
  // exists, as the umask can only be read by setting it.
  umask_ = umask(0);
  umask(umask_);
  // One look at what is there, so each file knows whether it replaces one.
  const int listing = dup(fd_);
  DIR* dir = listing >= 0 ? fdopendir(listing) : nullptr;
  if (dir == nullptr) {
    if (listing >= 0) close(listing);
    return;  // every write then takes the way that works for new and old names alike
  }
  // Only names an output can have: in place, the icons themselves need no room here.
  while (const dirent* entry = readdir(dir)) {
    if (IsOutputName(entry->d_name)) existing_.push_back({entry->d_name, entry->d_type});
  }
  std::sort(existing_.begin(), existing_.end(),
            [](const ListedName& a, const ListedName& b) { return a.name < b.name; });
  existing_.shrink_to_fit();
  closedir(dir);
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

OutputFolder::~OutputFolder() {
  if (fd_ >= 0) close(fd_);
}

std::string OutputFolder::Write(const std::string& name, std::span<const std::uint8_t> bytes,
                                unsigned mode) const {
  if (fd_ < 0) return failure_;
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
  const int fd = openat(fd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  if (fd < 0) {
    unsupported = errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL;
    return ErrorWords(errno);
  }
  int error = 0;
  if (!WriteAll(fd, bytes, error)) {
    close(fd);
    return ErrorWords(error);
  }
  StartWriteBack(fd);
  char self[64];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
  const int linked = linkat(AT_FDCWD, self, fd_, name.c_str(), AT_SYMLINK_FOLLOW);
  error = errno;
  close(fd);
  if (linked == 0) return {};
  // Taken since the folder was listed, or no /proc to link through.
  unsupported = error == EEXIST || error == ENOENT;
  return ErrorWords(error);
}

std::string OutputFolder::WriteAndRename(const std::string& name,
                                         std::span<const std::uint8_t> bytes, unsigned mode) const {
  const std::string temporary =
      "." + name + ".part-" + processId + "-" + std::to_string(temporaryCount.fetch_add(1));
  const int fd = openat(fd_, temporary.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode);
  if (fd < 0) return ErrorWords(errno);
  int error = 0;
  bool written = WriteAll(fd, bytes, error);
  if (written) StartWriteBack(fd);
  if (close(fd) != 0 && written) {
    error = errno;
    written = false;
  }
  if (written && renameat(fd_, temporary.c_str(), fd_, name.c_str()) == 0) return {};
  if (written) error = errno;
  unlinkat(fd_, temporary.c_str(), 0);
  return error == EISDIR ? "a folder has its name" : ErrorWords(error);
}

bool OutputFolder::AlreadyHolds(const std::string& name, std::span<const std::uint8_t> bytes,
                                unsigned mode) const {
  if (fd_ < 0 || !listed_) return false;
  // A folder, a link or a FIFO there is written over as before, without a look.
  const ListedName* there = Listed(name);
  if (there == nullptr || (there->type != DT_REG && there->type != DT_UNKNOWN)) {
    return false;
  }
  return HoldsExactly(fd_, name, bytes, mode & ~umask_, there->type == DT_REG);
}

bool OutputFolder::Holds(const std::string& name, const struct stat& file) const {
  struct stat there {};
  return fd_ >= 0 && fstatat(fd_, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
         there.st_dev == file.st_dev && there.st_ino == file.st_ino;
}

std::string OutputFolder::Sync(int threads) const {
  if (fd_ < 0) return failure_;
  std::vector<std::string> names;
  {
    const std::scoped_lock hold(writtenLock_);
    names.swap(written_);  // Sync comes once, at the end
  }
  return FlushFiles(fd_, names, threads);
}

std::string OutputFolder::WrittenFor(const std::string& name) const {
  if (fd_ < 0) return {};
  std::string input = record_->WrittenFor(name);
  struct stat there {};
  if (!input.empty() && fstatat(fd_, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0) return {};
  return input;
}

void OutputFolder::Remember(const std::string& name, const std::string& input,
                            unsigned mode) const {
  if (fd_ >= 0) record_->Remember(name, input, mode);
}

std::string OutputFolder::SaveRecord() const {
  return fd_ < 0 ? std::string() : record_->Save();
}
