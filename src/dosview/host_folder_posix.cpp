// SPDX-License-Identifier: MIT
// A host folder through opendir/readdir; an entry is looked at (links followed) only when the
// listing gives no type for it or a size is wanted.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "dosview/host_folder.h"

namespace dos::detail {

struct HostFolder::State {
  DIR* dir = nullptr;
  unsigned char type = DT_UNKNOWN;
};

HostFolder::HostFolder(const std::filesystem::path& folder) : state_(std::make_unique<State>()) {
  state_->dir = opendir(folder.c_str());
  if (state_->dir != nullptr) {
    status_ = FolderRead::Ok;
  } else {
    status_ = (errno == EACCES || errno == EPERM) ? FolderRead::Unreadable : FolderRead::Missing;
  }
}

HostFolder::~HostFolder() {
  if (state_->dir != nullptr) closedir(state_->dir);
}

bool HostFolder::Next() {
  if (state_->dir == nullptr) return false;
  while (dirent* item = readdir(state_->dir)) {
    if (std::strcmp(item->d_name, ".") == 0 || std::strcmp(item->d_name, "..") == 0) continue;
    name_.assign(item->d_name);
    state_->type = item->d_type;
    return true;
  }
  return false;
}

HostKind HostFolder::Kind(bool withSize, std::int64_t& size) {
  size = 0;
  if (!withSize && state_->type == DT_REG) return HostKind::File;
  if (!withSize && state_->type == DT_DIR) return HostKind::Folder;
  struct stat info {};
  if (fstatat(dirfd(state_->dir), name_.c_str(), &info, 0) != 0) return HostKind::Other;
  if (S_ISDIR(info.st_mode)) return HostKind::Folder;
  if (!S_ISREG(info.st_mode)) return HostKind::Other;
  if (withSize) size = static_cast<std::int64_t>(info.st_size);
  return HostKind::File;
}

}  // namespace dos::detail
