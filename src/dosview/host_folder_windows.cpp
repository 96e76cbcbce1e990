// SPDX-License-Identifier: MIT
// A host folder through FindFirstFileExW. The listing gives each entry's attributes and 64-bit
// size; only a reparse point (a symbolic link, a junction) is opened, to follow it.
#include <windows.h>

#include "dosview/host_folder.h"
#include "dosview/wide_names.h"

namespace dos::detail {

namespace {

// As DOS's own search without the Hidden and System attributes, and as Explorer shows a
// folder by default: such entries are not listed.
constexpr DWORD Unlisted = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

std::int64_t SizeOf(DWORD high, DWORD low) {
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(high) << 32) | low);
}

}  // namespace

struct HostFolder::State {
  std::filesystem::path folder;
  HANDLE find = INVALID_HANDLE_VALUE;
  WIN32_FIND_DATAW data{};
  bool pending = false;  // data holds an entry not yet handed out
};

HostFolder::HostFolder(const std::filesystem::path& folder) : state_(std::make_unique<State>()) {
  state_->folder = folder;
  const std::filesystem::path pattern = folder / L"*";
  state_->find = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &state_->data,
                                  FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (state_->find != INVALID_HANDLE_VALUE) {
    state_->pending = true;
    status_ = FolderRead::Ok;
    return;
  }
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:  // a folder with nothing in it, not even "." (a drive's root)
      status_ = FolderRead::Ok;
      break;
    case ERROR_ACCESS_DENIED:
      status_ = FolderRead::Unreadable;
      break;
    default:
      status_ = FolderRead::Missing;
  }
}

HostFolder::~HostFolder() {
  if (state_->find != INVALID_HANDLE_VALUE) FindClose(state_->find);
}

bool HostFolder::Next() {
  if (state_->find == INVALID_HANDLE_VALUE) return false;
  for (;;) {
    if (!state_->pending && !FindNextFileW(state_->find, &state_->data)) return false;
    state_->pending = false;
    const std::wstring_view name = state_->data.cFileName;
    if (name == L"." || name == L"..") continue;
    if ((state_->data.dwFileAttributes & Unlisted) != 0) continue;
    if (Utf8OfWide(name, name_)) return true;
  }
}

HostKind HostFolder::Kind(bool withSize, std::int64_t& size) {
  size = 0;
  DWORD attributes = state_->data.dwFileAttributes;
  std::int64_t bytes = SizeOf(state_->data.nFileSizeHigh, state_->data.nFileSizeLow);
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    // What the link leads to, or nothing when it leads nowhere.
    const std::filesystem::path entry = state_->folder / state_->data.cFileName;
    const HANDLE target = CreateFileW(entry.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (target == INVALID_HANDLE_VALUE) return HostKind::Other;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known =
        GetFileInformationByHandle(target, &info) != 0 && (GetFileType(target) == FILE_TYPE_DISK);
    CloseHandle(target);
    if (!known) return HostKind::Other;
    attributes = info.dwFileAttributes;
    bytes = SizeOf(info.nFileSizeHigh, info.nFileSizeLow);
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return HostKind::Folder;
  if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) return HostKind::Other;
  if (withSize) size = bytes;
  return HostKind::File;
}

}  // namespace dos::detail
