// SPDX-License-Identifier: MIT
// The host part of the stale-write cleanup on Windows. Each candidate is opened without
// following links and checked through that handle, and the handle removes it, so what is
// removed is the very file that was looked at. A file its writer still holds can't be opened
// for removal at all: it is not shared for that.
#include <windows.h>
// After windows.h, which they need.
#include <aclapi.h>

#include <memory>
#include <string>
#include <vector>

#include "dosview/wide_names.h"
#include "platform/dos/host_io.h"

namespace dos::detail {

namespace {

struct HandleCloser {
  void operator()(void* handle) const { CloseHandle(handle); }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

struct FindCloser {
  void operator()(void* find) const { FindClose(find); }
};

struct LocalFreer {
  void operator()(void* memory) const { LocalFree(memory); }
};

// The user this process runs as.
std::vector<std::uint8_t> OwnUser() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  const UniqueHandle held(token);
  DWORD bytes = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &bytes);
  std::vector<std::uint8_t> user(bytes);
  if (bytes == 0 || !GetTokenInformation(token, TokenUser, user.data(), bytes, &bytes)) return {};
  return user;
}

bool OwnedBy(HANDLE file, const std::vector<std::uint8_t>& user) {
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                      nullptr, &descriptor) != ERROR_SUCCESS)
    return false;
  const std::unique_ptr<void, LocalFreer> held(descriptor);
  const auto* token = reinterpret_cast<const TOKEN_USER*>(user.data());
  return owner != nullptr && EqualSid(owner, token->User.Sid);
}

std::uint64_t Ticks(const FILETIME& time) {
  return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

}  // namespace

bool ProcessGone(long pid) {
  if (pid <= 0) return false;
  const HANDLE process =
      OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
  if (process == nullptr) return GetLastError() == ERROR_INVALID_PARAMETER;  // no such process
  const UniqueHandle held(process);
  DWORD code = 0;
  return GetExitCodeProcess(process, &code) && code != STILL_ACTIVE;
}

void RemoveQuietOwnFiles(const std::filesystem::path& folder, bool (*wanted)(std::string_view),
                         std::int64_t quietSeconds) {
  const std::vector<std::uint8_t> user = OwnUser();
  if (user.empty()) return;
  WIN32_FIND_DATAW found{};
  const HANDLE find = FindFirstFileExW((folder / L"*").c_str(), FindExInfoBasic, &found,
                                       FindExSearchNameMatch, nullptr, 0);
  if (find == INVALID_HANDLE_VALUE) return;
  const std::unique_ptr<void, FindCloser> search(find);
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  const std::uint64_t quietTicks = static_cast<std::uint64_t>(quietSeconds) * 10'000'000;
  std::string name;
  do {
    if (!Utf8OfWide(found.cFileName, name) || !wanted(name)) continue;
    const std::filesystem::path path = folder / found.cFileName;
    const HANDLE file =
        CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES | READ_CONTROL,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) continue;
    const UniqueHandle held(file);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file, &info) || GetFileType(file) != FILE_TYPE_DISK) continue;
    constexpr DWORD NotAFile =
        FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
    if ((info.dwFileAttributes & NotAFile) != 0 || !OwnedBy(file, user)) continue;
    const std::uint64_t written = Ticks(info.ftLastWriteTime);
    if (written > Ticks(now) || Ticks(now) - written < quietTicks) continue;
    FILE_DISPOSITION_INFO remove{};
    remove.DeleteFile = TRUE;
    SetFileInformationByHandle(file, FileDispositionInfo, &remove, sizeof remove);
  } while (FindNextFileW(find, &found));
}

}  // namespace dos::detail
