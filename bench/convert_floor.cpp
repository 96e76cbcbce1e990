// SPDX-License-Identifier: MIT
// The floor for korvantis-convert: the least a program can do to write one 2166-byte file per
// icon it converts, atomically, on as many threads. It takes the names korvantis-convert takes
// in a folder (ending in .ico in any case, not hidden) and, for each, writes x_NAME.bmp into the
// output folder: a new name as an unnamed file linked in once written, an existing one through a
// temporary file renamed over it. One syncfs at the end. Nothing is read or computed. Prints the
// seconds taken.
//
//   convert_floor [-j THREADS] INPUT_FOLDER OUTPUT_FOLDER      (default 4 threads)
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

namespace {

bool EndsInIco(const std::string& name) {
  if (name.size() <= 4 || name.front() == '.') return false;
  std::string tail = name.substr(name.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".ico";
}

// x_NAME.bmp as ours names an 8.3 icon: the stem in capitals.
std::string Target(const std::string& icon) {
  std::string stem = icon.substr(0, icon.size() - 4);
  for (char& c : stem) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return "x_" + stem + ".bmp";
}

std::vector<std::string> Names(const char* folder, bool icons) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder)) {
    while (const dirent* entry = readdir(dir)) {
      if (!icons || (entry->d_type == DT_REG && EndsInIco(entry->d_name))) {
        names.emplace_back(entry->d_name);
      }
    }
    closedir(dir);
  }
  return names;
}

bool Write(int fd, const std::array<char, 2166>& bytes) {
  return write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

bool WriteOne(int out, const std::string& target, bool exists, unsigned long number) {
  static const std::array<char, 2166> bytes{};
  if (!exists) {
    const int fd = openat(out, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0 || !Write(fd, bytes)) return false;
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    const bool linked = linkat(AT_FDCWD, self, out, target.c_str(), AT_SYMLINK_FOLLOW) == 0;
    close(fd);
    return linked;
  }
  const std::string temporary = "." + target + ".tmp" + std::to_string(number);
  const int fd = openat(out, temporary.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
  return fd >= 0 && Write(fd, bytes) && close(fd) == 0 &&
         renameat(out, temporary.c_str(), out, target.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  int threads = 4;
  int first = 1;
  if (argc == 5 && std::string(argv[1]) == "-j") {
    threads = std::max(1, std::atoi(argv[2]));
    first = 3;
  }
  if (argc - first != 2) {
    std::fprintf(stderr, "usage: convert_floor [-j THREADS] INPUT_FOLDER OUTPUT_FOLDER\n");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  const std::vector<std::string> icons = Names(argv[first], true);
  const std::vector<std::string> there = Names(argv[first + 1], false);
  const std::unordered_set<std::string> existing(there.begin(), there.end());
  const int out = open(argv[first + 1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (out < 0) {
    std::perror(argv[first + 1]);
    return 1;
  }
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  {
    std::vector<std::jthread> pool;
    for (int t = 0; t < threads; ++t) {
      pool.emplace_back([&] {
        for (std::size_t i = next++; i < icons.size(); i = next++) {
          const std::string target = Target(icons[i]);
          if (!WriteOne(out, target, existing.contains(target), i)) {
            std::perror(target.c_str());
            failed = true;
            return;
          }
        }
      });
    }
  }
  syncfs(out);
  close(out);
  if (failed) return 1;
  std::printf("%.4f\n",
              std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  return 0;
}
