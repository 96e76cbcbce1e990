// SPDX-License-Identifier: MIT
// The converter's host calls on Windows: the W calls on paths made from UTF-8 names. A folder is
// held open so that nobody renames it away while the run writes into it by its path. Windows has
// no file without a name: every output is written under a temporary name, flushed, and moved
// into place.
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cwchar>
#include <iterator>
#include <memory>

#include "convert/host_files.h"
#include "convert/win32_error.h"
#include "dosview/utf8_path.h"
#include "dosview/wide_names.h"

namespace {

HANDLE Handle(NativeFile file) {
  return reinterpret_cast<HANDLE>(file);
}

NativeFile Native(HANDLE handle) {
  return reinterpret_cast<NativeFile>(handle);
}

constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::filesystem::path InFolder(const HostFolder& folder, const std::string& name) {
  return folder.Path() / PathFromUtf8(name);
}

HostFile Open(const std::filesystem::path& path, DWORD access, DWORD share, DWORD creation,
              DWORD flags, int& error) {
  const HANDLE handle = CreateFileW(path.c_str(), access, share, nullptr, creation, flags, nullptr);
  error = handle == INVALID_HANDLE_VALUE ? LastErrno() : 0;
  return HostFile(Native(handle));
}

struct SearchCloser {
  void operator()(HANDLE search) const {
    if (search != INVALID_HANDLE_VALUE) FindClose(search);
  }
};

// A symbolic link or a junction: a name that stands for another one.
bool IsLinkTag(DWORD tag) {
  return tag == IO_REPARSE_TAG_SYMLINK || tag == IO_REPARSE_TAG_MOUNT_POINT;
}

unsigned TypeOfAttributes(DWORD attributes, DWORD reparseTag) {
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && IsLinkTag(reparseTag)) {
    return file_mode::Link;
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return file_mode::Folder;
  if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) return file_mode::CharDevice;
  return file_mode::File;
}

int FactsOfHandle(HANDLE handle, FileFacts& facts) {
  facts = FileFacts{};
  // Windows' owners and access lists are not read: a file counts as this user's, open to no one
  // else, which no fresh file is tighter than.
  facts.ours = true;
  const DWORD kind = GetFileType(handle);
  if (kind == FILE_TYPE_CHAR || kind == FILE_TYPE_PIPE) {
    facts.mode = (kind == FILE_TYPE_CHAR ? file_mode::CharDevice : file_mode::Fifo) | 0600;
    return 0;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle, &info)) return LastErrno();
  DWORD tag = 0;
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    FILE_ATTRIBUTE_TAG_INFO tagInfo{};
    if (GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tagInfo, sizeof tagInfo)) {
      tag = tagInfo.ReparseTag;
    }
  }
  const bool readOnly = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
  facts.mode = TypeOfAttributes(info.dwFileAttributes, tag) | (readOnly ? 0400u : 0600u);
  facts.size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  facts.device = info.dwVolumeSerialNumber;
  facts.number = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
  return 0;
}

// Opened without following a link at the name: a link is ELOOP, as O_NOFOLLOW has it.
HostFile OpenNoFollow(const std::filesystem::path& path, DWORD access, int& error) {
  HostFile file = Open(path, access, ShareAll, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, error);
  FileFacts facts;
  if (file.IsOpen() && FactsOfHandle(Handle(file.Native()), facts) == 0 &&
      (facts.mode & file_mode::Type) == file_mode::Link) {
    error = ELOOP;
    return HostFile();
  }
  return file;
}

}  // namespace

int HostFile::Close() {
  if (native_ == NoFile) return 0;
  const BOOL closed = CloseHandle(Handle(native_));
  native_ = NoFile;
  return closed ? 0 : LastErrno();
}

HostFolder::HostFolder(const std::filesystem::path& path) : path_(path) {
  // Shared for reading and writing, not for deleting: the folder cannot be moved away.
  folder_ =
      Open(path, FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, error_);
  FileFacts facts;
  if (folder_.IsOpen() && (FactsOfHandle(Handle(folder_.Native()), facts) != 0 ||
                           (facts.mode & file_mode::Type) != file_mode::Folder)) {
    folder_.Close();
    error_ = ENOTDIR;
  }
}

HostFolder::~HostFolder() = default;

int ListNames(const HostFolder& folder, bool& opened,
              const std::function<void(std::string_view name, unsigned type, bool hidden)>& each) {
  opened = false;
  WIN32_FIND_DATAW found{};
  const std::unique_ptr<void, SearchCloser> search(
      FindFirstFileExW((folder.Path() / L"*").c_str(), FindExInfoBasic, &found,
                       FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
  if (search.get() == INVALID_HANDLE_VALUE) {
    // A drive's root has no "." or "..": empty, it has no entry at all.
    opened = GetLastError() == ERROR_FILE_NOT_FOUND;
    return opened ? 0 : LastErrno();
  }
  opened = true;
  int error = 0;
  std::string name;
  do {
    // A name with no UTF-8 spelling (a lone half of a surrogate pair) could be neither shown nor
    // opened again: left out, as the DOS view leaves it out.
    if (!dos::detail::Utf8OfWide(found.cFileName, name)) continue;
    if (name == "." || name == "..") continue;
    constexpr DWORD OutOfSight = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    each(name, TypeOfAttributes(found.dwFileAttributes, found.dwReserved0),
         (found.dwFileAttributes & OutOfSight) != 0);
  } while (FindNextFileW(search.get(), &found));
  if (GetLastError() != ERROR_NO_MORE_FILES) error = LastErrno();
  return error;
}

int FactsOfName(const HostFolder& folder, const std::string& name, FileFacts& facts,
                bool followLinks) {
  int error = 0;
  const DWORD flags =
      FILE_FLAG_BACKUP_SEMANTICS | (followLinks ? 0 : DWORD{FILE_FLAG_OPEN_REPARSE_POINT});
  const HostFile file =
      Open(InFolder(folder, name), FILE_READ_ATTRIBUTES, ShareAll, OPEN_EXISTING, flags, error);
  return file.IsOpen() ? FactsOfHandle(Handle(file.Native()), facts) : error;
}

int FactsOfFile(const HostFile& file, FileFacts& facts) {
  return FactsOfHandle(Handle(file.Native()), facts);
}

int FactsOfPath(const std::string& path, FileFacts& facts) {
  int error = 0;
  const HostFile file = Open(PathFromUtf8(path), FILE_READ_ATTRIBUTES, ShareAll, OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS, error);
  return file.IsOpen() ? FactsOfHandle(Handle(file.Native()), facts) : error;
}

HostFile OpenToRead(const std::string& path, bool noFollow, int& error) {
  if (noFollow) return OpenNoFollow(PathFromUtf8(path), GENERIC_READ, error);
  return Open(PathFromUtf8(path), GENERIC_READ, ShareAll, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
              error);
}

HostFile OpenNameToRead(const HostFolder& folder, const std::string& name, int& error) {
  return OpenNoFollow(InFolder(folder, name), GENERIC_READ, error);
}

HostFile CreateNew(const HostFolder& folder, const std::string& name, unsigned, int& error) {
  // Shared for deleting, so the finished file can be moved into place.
  return Open(InFolder(folder, name), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
              CREATE_NEW, FILE_ATTRIBUTE_NORMAL, error);
}

HostFile CreateUnnamed(const HostFolder&, unsigned, int& error) {
  error = EOPNOTSUPP;
  return HostFile();
}

int LinkIn(const HostFolder&, const HostFile&, const std::string&) {
  return EOPNOTSUPP;
}

int Rename(const HostFolder& folder, const std::string& from, const std::string& to) {
  const std::filesystem::path source = InFolder(folder, from);
  const std::filesystem::path target = InFolder(folder, to);
  constexpr DWORD How = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
  if (MoveFileExW(source.c_str(), target.c_str(), How)) return 0;
  const int error = LastErrno();
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return error;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return EISDIR;
  // A read-only file is replaced as a rename replaces it on POSIX, where the folder decides.
  if ((attributes & FILE_ATTRIBUTE_READONLY) == 0 ||
      !SetFileAttributesW(target.c_str(), attributes & ~DWORD{FILE_ATTRIBUTE_READONLY})) {
    return error;
  }
  if (MoveFileExW(source.c_str(), target.c_str(), How)) return 0;
  const int again = LastErrno();
  SetFileAttributesW(target.c_str(), attributes);
  return again;
}

int Remove(const HostFolder& folder, const std::string& name) {
  return DeleteFileW(InFolder(folder, name).c_str()) ? 0 : LastErrno();
}

int WriteAll(const HostFile& file, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    DWORD n = 0;
    if (!WriteFile(Handle(file.Native()), bytes.data() + done, chunk, &n, nullptr)) {
      return LastErrno();
    }
    if (n == 0) return ENOSPC;
    done += n;
  }
  return 0;
}

std::int64_t ReadSome(const HostFile& file, std::span<std::uint8_t> into) {
  const auto wanted = static_cast<DWORD>(std::min<std::size_t>(into.size(), 1u << 30));
  DWORD n = 0;
  if (ReadFile(Handle(file.Native()), into.data(), wanted, &n, nullptr)) return n;
  const DWORD error = GetLastError();
  return error == ERROR_HANDLE_EOF || error == ERROR_BROKEN_PIPE ? 0 : -ErrnoOfWin32(error);
}

std::int64_t ReadSomeAt(NativeFile file, std::uint64_t offset, std::span<std::uint8_t> into) {
  const auto wanted = static_cast<DWORD>(std::min<std::size_t>(into.size(), 1u << 30));
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD n = 0;
  if (ReadFile(Handle(file), into.data(), wanted, &n, &at)) return n;
  const DWORD error = GetLastError();
  return error == ERROR_HANDLE_EOF ? 0 : -ErrnoOfWin32(error);
}

void StartWriteBack(const HostFile& file) {
  // The data on the disk before the name moves onto it, or a crash could leave the name on an
  // empty file; Sync looks again.
  FlushFileBuffers(Handle(file.Native()));
}

int SyncData(const HostFile& file) {
  return FlushFileBuffers(Handle(file.Native())) ? 0 : LastErrno();
}

int SyncName(const HostFolder& folder, const std::string& name) {
  int error = 0;
  const HostFile file = Open(InFolder(folder, name), GENERIC_WRITE, ShareAll, OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, error);
  // Gone, or no longer open to writing (its data was flushed before it got its name).
  if (!file.IsOpen()) return error == ENOENT || error == EACCES ? 0 : error;
  FileFacts facts;
  if (FactsOfHandle(Handle(file.Native()), facts) != 0 ||
      (facts.mode & file_mode::Type) != file_mode::File) {
    return 0;
  }
  return FlushFileBuffers(Handle(file.Native())) ? 0 : LastErrno();
}

int SyncFolder(const HostFolder&) {
  return 0;  // every name was moved into place with MOVEFILE_WRITE_THROUGH
}

FolderLock::FolderLock(const HostFolder& folder) : folder_(folder) {
  // A folder takes no byte-range lock: a mutex named for the folder's identity stands in.
  FileFacts facts;
  if ((error_ = FactsOfHandle(Handle(folder_.Native()), facts)) != 0) return;
  wchar_t name[96];
  std::swprintf(name, std::size(name), L"Global\\korvantis-convert-%llx-%llx",
                static_cast<unsigned long long>(facts.device),
                static_cast<unsigned long long>(facts.number));
  const HANDLE mutex = CreateMutexW(nullptr, FALSE, name);
  if (mutex == nullptr) {
    error_ = LastErrno();
    return;
  }
  lock_ = Native(mutex);
  // Abandoned: a run that held it has ended without letting go, which leaves it to us.
  const DWORD waited = WaitForSingleObject(mutex, INFINITE);
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) error_ = LastErrno();
}

FolderLock::~FolderLock() {
  if (lock_ == NoFile) return;
  if (error_ == 0) ReleaseMutex(Handle(lock_));
  CloseHandle(Handle(lock_));
}

unsigned NewFileMask() {
  return 0;
}

unsigned long ProcessNumber() {
  return GetCurrentProcessId();
}

int ErrnoOf(const std::error_code& error) {
  return error.category() == std::system_category() ? ErrnoOfWin32(error.value()) : error.value();
}
