// Random bytes as the logo picture: the main screen must draw, skip the logo, or stop with a
// run-time error, and never read or write out of bounds.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "harness/harness.h"
#include "platform/headless/headless_host.h"
#include "shell/main_screen.h"

namespace {

// One folder for the whole session, current while the inputs run, removed at exit.
class FuzzFolder {
 public:
  FuzzFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "korvantis-logo-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) abort();
    path_ = pattern;
    std::filesystem::current_path(path_);
  }
  ~FuzzFolder() {
    std::error_code error;
    std::filesystem::current_path(path_.parent_path(), error);
    std::filesystem::remove_all(path_, error);
  }
  FuzzFolder(const FuzzFolder&) = delete;
  FuzzFolder& operator=(const FuzzFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

const FuzzFolder& Folder() {
  static const FuzzFolder folder;
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path logo = Folder().path() / "korvanti.99p";
  {
    std::ofstream out(logo, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  HeadlessHost host;
  harness::RunOnMachine(host, [] { DrawMainScreen(); });
  return 0;
}
