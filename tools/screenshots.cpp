// Runs the whole program on a headless machine in a demo folder holding copies of the
// samples, and saves pictures of its screens for the documentation.
//
//   screenshots [OUT_DIR [SAMPLES_DIR]]      (defaults docs/ and samples/, from the source tree)
//
// Each screen is a named script: the pointer moves it sets, ending with a shot of the frame.
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/headless/headless_host.h"
#include "shell/program.h"

namespace fs = std::filesystem;

namespace {

PointerState At(int x, int y) {
  return PointerState{x, y, false, false, false};
}

using Shot = std::function<void(const Frame&)>;

struct Screen {
  const char* name;  // the PNG's name, without .png
  // Scripts the host up to the moment of the picture; shot writes it.
  std::function<void(HeadlessHost&, const Shot&)> script;
};

const std::vector<Screen> Screens{
    // The main screen just after start-up, while the attract prompt swings its banner.
    {"main_screen",
     [](HeadlessHost& host, const Shot& shot) {
       host.Hold(At(200, 200), 2000).Do([shot](const Frame& frame, std::uint64_t) { shot(frame); });
     }},
};

// A fresh folder under the system's temporary directory, removed again at the end.
class DemoFolder {
 public:
  DemoFolder() {
    std::string pattern = (fs::temp_directory_path() / "korvantis-demo-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~DemoFolder() {
    std::error_code error;
    if (!path_.empty()) fs::remove_all(path_, error);
  }
  DemoFolder(const DemoFolder&) = delete;
  DemoFolder& operator=(const DemoFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

bool TakeScreen(const Screen& screen, const fs::path& samples, const fs::path& outDir) {
  DemoFolder demo;
  if (demo.path().empty()) {
    std::cerr << "screenshots: no temporary folder\n";
    return false;
  }
  std::error_code error;
  fs::copy(samples, demo.path(), fs::copy_options::recursive, error);
  if (error) {
    std::cerr << "screenshots: could not copy " << samples << ": " << error.message() << '\n';
    return false;
  }

  const fs::path png = outDir / (std::string(screen.name) + ".png");
  bool written = false;
  HeadlessHost host;
  screen.script(host, [&](const Frame& frame) { written = WriteFramePng(frame, png.string()); });

  const fs::path before = fs::current_path();
  fs::current_path(demo.path());
  RunProgram(host);
  fs::current_path(before);

  if (!written) {
    std::cerr << "screenshots: " << screen.name << " was not taken\n";
    return false;
  }
  std::cout << "wrote " << png.string() << '\n';
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path outDir = fs::absolute(argc > 1 ? fs::path(argv[1]) : fs::path("docs"));
  std::error_code error;
  fs::create_directories(outDir, error);
  const fs::path samples = fs::absolute(argc > 2 ? fs::path(argv[2]) : fs::path("samples"));
  bool allTaken = true;
  for (const Screen& screen : Screens) allTaken = TakeScreen(screen, samples, outDir) && allTaken;
  return allTaken ? 0 : 1;
}
