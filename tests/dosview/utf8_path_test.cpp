// SPDX-License-Identifier: MIT
#include "dosview/utf8_path.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8Path, NamesComeBackAsTheyWent) {
  for (const std::string name :
       {"FLOWER.ICO", "caf\xC3\xA9.ico", "\xE6\x97\xA5\xE6\x9C\xAC.ico", "sub/\xC3\x9F.ico"}) {
    EXPECT_EQ(Utf8OfPath(PathFromUtf8(name)), name);
  }
}

TEST(Utf8Path, TheHostSeesTheCharactersNotTheBytes) {
  // In UTF-8 the accented letter is two bytes, C3 A9. A Windows path holds wide characters, so
  // there it must become the single unit 00E9, while elsewhere the native name keeps both bytes.
  const auto path = PathFromUtf8("icons/caf\xC3\xA9.ico");
#ifdef _WIN32
  EXPECT_EQ(path.filename().native(), L"caf\u00E9.ico");
#else
  EXPECT_EQ(path.filename().native(), "caf\xC3\xA9.ico");
#endif
  EXPECT_EQ(Utf8OfPath(path.parent_path()), "icons");
}

}  // namespace
