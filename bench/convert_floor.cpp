// SPDX-License-Identifier: MIT
// The floor for korvantis-convert: the least a program can do to write one 2166-byte file per
// icon, atomically. For each input name ICON.ICO it opens a temporary file in the output
// folder, writes 2166 bytes, closes it and renames it to x_ICON.bmp; one sync at the end, as
// the converter does. Prints the seconds taken.
//
//   convert_floor INPUT_FOLDER OUTPUT_FOLDER
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: convert_floor INPUT_FOLDER OUTPUT_FOLDER\n");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::string> names;
  if (DIR* in = opendir(argv[1])) {
    while (const dirent* entry = readdir(in)) {
      const std::string name = entry->d_name;
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ICO") == 0) names.push_back(name);
    }
    closedir(in);
  }
  const int out = open(argv[2], O_RDONLY | O_DIRECTORY);
  if (out < 0) {
    std::perror(argv[2]);
    return 1;
  }
  std::array<char, 2166> bytes{};
  for (const std::string& name : names) {
    const std::string target = "x_" + name.substr(0, name.size() - 4) + ".bmp";
    const std::string temporary = "." + target + ".tmp";
    const int fd = openat(out, temporary.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0666);
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        close(fd) != 0 || renameat(out, temporary.c_str(), out, target.c_str()) != 0) {
      std::perror(target.c_str());
      return 1;
    }
  }
  syncfs(out);
  close(out);
  std::printf("%.4f\n",
              std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  return 0;
}
