// SPDX-License-Identifier: MIT
#include "hosts/windows/message_box.h"

#include <cstdlib>
#include <string_view>

#include "hosts/windows/win32.h"
#include "hosts/windows/windows_text.h"

void ShowWhereUnseen(console_output::Stream writtenTo, BoxKind kind, const std::string& title,
                     const std::string& text) {
  if (console_output::Reaches(writtenTo)) return;
  // Exactly "0" turns the box off; unset or any other value leaves it on.
  if (const char* box = std::getenv("KORVANTIS_STOP_BOX");
      box != nullptr && std::string_view(box) == "0")
    return;
  const UINT icon = kind == BoxKind::Error ? MB_ICONERROR : MB_ICONINFORMATION;
  // The box has no owner window, so it needs none to be open; the converted strings live until the
  // call returns.
  MessageBoxW(nullptr, WideOfUtf8(text).c_str(), WideOfUtf8(title).c_str(),
              MB_OK | icon | MB_SETFOREGROUND);
}
