// SPDX-License-Identifier: MIT
// Random bytes as the logo picture: the main screen must draw, skip the logo, or stop with a
// run-time error, and never read or write out of bounds.
#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "harness/harness.h"
#include "platform/headless/headless_host.h"
#include "platform/temp_folder.h"
#include "shell/main_screen.h"

namespace {

// One folder for the whole session, current while the inputs run, removed at exit.
const TempFolder& Folder() {
  static const TempFolder folder("korvantis-logo-fuzz");
  static const bool entered = [] {
    if (folder.path().empty()) abort();
    std::filesystem::current_path(folder.path());
    return true;
  }();
  (void)entered;
  return folder;
}

// Short random inputs seldom look like an image block, so an odd first byte makes one: the
// next four bytes are its header, the next two its length, and the rest repeats as its pixels.
// Headers of every size then meet files that are short, exact or too long for them.
std::string LogoBytes(const std::uint8_t* data, std::size_t size) {
  if (size < 7 || data[0] % 2 == 0) return std::string(reinterpret_cast<const char*>(data), size);
  const std::size_t length = static_cast<std::size_t>(data[5] | data[6] << 8);
  std::string bytes(reinterpret_cast<const char*>(data + 1), 4);
  const std::uint8_t* pixels = data + 7;
  const std::size_t pixelCount = size - 7;
  while (bytes.size() < length) {
    bytes += pixelCount == 0 ? '\xFF' : static_cast<char>(pixels[bytes.size() % pixelCount]);
  }
  bytes.resize(std::max<std::size_t>(length, 4));
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path logo = Folder().path() / "korvanti.99p";
  {
    const std::string bytes = LogoBytes(data, size);
    std::ofstream out(logo, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  HeadlessHost host;
  harness::RunOnMachine(host, [] { DrawMainScreen(); });
  return 0;
}
