// SPDX-License-Identifier: MIT
// The DOS files' host calls on Windows, through the W calls on UTF-16 paths.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "dosview/wide_names.h"
#include "platform/dos/dos.h"
#include "platform/dos/host_io.h"

namespace dos::detail {

namespace {

HANDLE Handle(const HostFile& file) {
  return reinterpret_cast<HANDLE>(file.native);
}

std::intptr_t Native(HANDLE handle) {
  return reinterpret_cast<std::intptr_t>(handle);
}

void CloseNative(std::intptr_t native) {
  CloseHandle(reinterpret_cast<HANDLE>(native));
}

// Others may read, replace or remove a file while it is read, as on other systems.
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// One call moves at most this much.
constexpr std::size_t LargestTransfer = 1u << 30;

int LastError(bool writing) {
  return IoErrorFromHost(static_cast<int>(GetLastError()), writing);
}

// The attributes of what a reparse point (a link, a junction) leads to; INVALID_FILE_ATTRIBUTES
// when it leads nowhere.
DWORD FollowedAttributes(const std::filesystem::path& path, DWORD attributes) {
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
    return attributes;
  const HANDLE target = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, ShareAll, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (target == INVALID_HANDLE_VALUE) return INVALID_FILE_ATTRIBUTES;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = GetFileInformationByHandle(target, &info) != 0;
  CloseHandle(target);
  return known ? info.dwFileAttributes : INVALID_FILE_ATTRIBUTES;
}

}  // namespace

HostFile::~HostFile() {
  if (IsOpen()) CloseNative(native);
}

HostFile::HostFile(HostFile&& other) noexcept : native(std::exchange(other.native, -1)) {}

HostFile& HostFile::operator=(HostFile&& other) noexcept {
  if (this != &other) {
    if (IsOpen()) CloseNative(native);
    native = std::exchange(other.native, -1);
  }
  return *this;
}

bool HostFile::IsOpen() const {
  return native != Native(INVALID_HANDLE_VALUE) && native != 0;
}

int HostFile::Close(bool writing) {
  if (!IsOpen()) return 0;
  const BOOL closed = CloseHandle(Handle(*this));
  native = -1;
  return closed ? 0 : LastError(writing);
}

int OpenForReading(const std::filesystem::path& path, HostFile& file) {
  file = HostFile();
  // Nothing, as on other systems; Windows would call an empty name a path not found.
  if (path.empty() || CutByWindows(path)) return FileNotFound;
  // A folder can't be opened without backup semantics: it is refused as access denied.
  HostFile opened;
  opened.native = Native(CreateFileW(path.c_str(), GENERIC_READ, ShareAll, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!opened.IsOpen()) return LastError(false);
  // Only files on a disk: a pipe, a console or another device could keep a read waiting.
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileType(Handle(opened)) != FILE_TYPE_DISK ||
      !GetFileInformationByHandle(Handle(opened), &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return AccessDenied;
  file = std::move(opened);
  return 0;
}

namespace {

// Reads until count bytes came or the file ended: from where the file stands, or from offset.
int ReadUntilFull(HostFile& file, std::optional<std::uint64_t> offset, void* buffer,
                  std::size_t count, std::size_t& got) {
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  got = 0;
  while (got < count) {
    OVERLAPPED at{};
    if (offset) {
      const std::uint64_t position = *offset + got;
      at.Offset = static_cast<DWORD>(position);
      at.OffsetHigh = static_cast<DWORD>(position >> 32);
    }
    DWORD n = 0;
    const auto wanted = static_cast<DWORD>(std::min(count - got, LargestTransfer));
    if (!ReadFile(Handle(file), bytes + got, wanted, &n, offset ? &at : nullptr)) {
      if (GetLastError() == ERROR_HANDLE_EOF) break;
      return LastError(false);
    }
    if (n == 0) break;
    got += n;
  }
  return 0;
}

}  // namespace

int ReadFully(HostFile& file, void* buffer, std::size_t count, std::size_t& got) {
  return ReadUntilFull(file, std::nullopt, buffer, count, got);
}

int ReadAt(HostFile& file, std::uint64_t offset, void* buffer, std::size_t count,
           std::size_t& got) {
  return ReadUntilFull(file, offset, buffer, count, got);
}

int WriteFully(HostFile& file, const void* buffer, std::size_t count) {
  const auto* bytes = static_cast<const std::uint8_t*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    DWORD n = 0;
    const auto wanted = static_cast<DWORD>(std::min(count - done, LargestTransfer));
    if (!WriteFile(Handle(file), bytes + done, wanted, &n, nullptr)) return LastError(true);
    if (n == 0) return DiskWriteError;
    done += n;
  }
  return 0;
}

int SizeOf(HostFile& file, std::uint64_t& size) {
  LARGE_INTEGER bytes{};
  if (!GetFileSizeEx(Handle(file), &bytes)) return LastError(false);
  size = bytes.QuadPart > 0 ? static_cast<std::uint64_t>(bytes.QuadPart) : 0;
  return 0;
}

int CreateNew(const std::filesystem::path& path, HostFile& file) {
  file = HostFile();
  // Not shared for writing or removal, so nothing else changes it while it is written.
  file.native = Native(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                   CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.IsOpen()) return 0;
  const DWORD error = GetLastError();
  if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) return AlreadyThere;
  return IoErrorFromHost(static_cast<int>(error), true);
}

int FlushToDisk(HostFile& file) {
  // A file system that can't flush has nothing more to give.
  if (!FlushFileBuffers(Handle(file)) && GetLastError() != ERROR_INVALID_FUNCTION)
    return LastError(true);
  return 0;
}

int ReplaceWith(const std::filesystem::path& from, const std::filesystem::path& to) {
  // Write-through: the call returns once the new name is on the disk.
  if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return LastError(true);
  return 0;
}

void RemoveFile(const std::filesystem::path& path) noexcept {
  DeleteFileW(path.c_str());
}

EntryState StateOf(const std::filesystem::path& path) {
  const DWORD attributes = FollowedAttributes(path, GetFileAttributesW(path.c_str()));
  if (attributes == INVALID_FILE_ATTRIBUTES) return EntryState::Missing;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return EntryState::Folder;
  if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) return EntryState::Other;
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return EntryState::ReadOnlyFile;
  return EntryState::File;
}

bool ShownEntry(const std::filesystem::path& path, std::filesystem::path& spelled) {
  if (path.filename().native().find_first_of(L"*?") != std::wstring::npos) return false;
  WIN32_FIND_DATAW found{};
  const HANDLE find =
      FindFirstFileExW(path.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  if (find == INVALID_HANDLE_VALUE) return false;
  FindClose(find);
  // Hidden and system entries are not listed; a name that found the entry only as its 8.3
  // short name is not that entry's name.
  if ((found.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0) return false;
  const std::filesystem::path asked = path.filename();
  if (CompareStringOrdinal(asked.c_str(), -1, found.cFileName, -1, TRUE) != CSTR_EQUAL)
    return false;
  const DWORD attributes = FollowedAttributes(path, found.dwFileAttributes);
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DEVICE) != 0)
    return false;
  spelled = path.parent_path() / found.cFileName;
  return true;
}

bool IdentityOf(const std::filesystem::path& folder, FolderId& id) {
  id = {};
  const HANDLE handle = CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES, ShareAll, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = GetFileInformationByHandle(handle, &info) != 0;
  CloseHandle(handle);
  if (!known) return false;
  id.volume = info.dwVolumeSerialNumber;
  // NTFS gives a folder's record number with the count of its reuses: no later folder has it.
  // The creation time is left out, since wine makes it up from the time of the last change.
  id.index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return true;
}

long ProcessId() {
  return static_cast<long>(GetCurrentProcessId());
}

}  // namespace dos::detail
