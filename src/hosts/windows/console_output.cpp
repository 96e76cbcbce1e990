// SPDX-License-Identifier: MIT
#include "hosts/windows/console_output.h"

#include <cstdio>

#include "hosts/windows/win32.h"

namespace console_output {

namespace {

DWORD HandleOf(Stream stream) {
  return stream == Stream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE;
}

bool Leads(DWORD which) {
  HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

}  // namespace

Attachment::Attachment() {
  const bool output = Leads(STD_OUTPUT_HANDLE);
  const bool error = Leads(STD_ERROR_HANDLE);
  if (AttachConsole(ATTACH_PARENT_PROCESS)) {
    // The C streams were set up at start, from handles that led nowhere.
    if (!output) std::freopen("CONOUT$", "w", stdout);
    if (!error) std::freopen("CONOUT$", "w", stderr);
  }
  // Names in the lines are UTF-8; a console shows bytes in its own code page.
  const UINT codePage = GetConsoleOutputCP();
  if (codePage != 0 && codePage != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) oldCodePage_ = codePage;
}

Attachment::~Attachment() {
  std::fflush(stdout);
  std::fflush(stderr);
  if (oldCodePage_ != 0) SetConsoleOutputCP(oldCodePage_);
}

bool Reaches(Stream stream) {
  return Leads(HandleOf(stream)) || GetConsoleWindow() != nullptr;
}

}  // namespace console_output
