// SPDX-License-Identifier: MIT
#include "convert/icon_inputs.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <system_error>

#include "convert/file_source.h"

namespace fs = std::filesystem;

namespace {

bool EndsInIco(const std::string& name) {
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".ico";
}

std::string Missing(int error) {
  return error == ENOENT ? "no such file or folder" : ErrorWords(error);
}

void AddFolder(const fs::path& folder, bool recursive, IconInputs& inputs) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) {
    inputs.notices.push_back({folder, "cannot read the folder: " + ErrorWords(ec.value())});
    return;
  }
  std::vector<fs::path> files;
  std::vector<fs::path> folders;
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    const fs::directory_entry& entry = *it;
    const fs::path& path = entry.path();
    const std::string name = path.filename().string();
    const bool hidden = name.front() == '.';
    // The types come with the listing; only a link or an odd entry costs a look of its own.
    std::error_code typeEc;
    if (entry.is_directory(typeEc)) {
      // Hidden folders stay out of sight as korvantis keeps them; links could lead in circles.
      if (recursive && !hidden && !entry.is_symlink(typeEc)) folders.push_back(path);
      continue;
    }
    if (!EndsInIco(name)) continue;
    if (hidden) {
      inputs.notices.push_back(
          {path, "skipped: a hidden file, which korvantis does not list", false});
      continue;
    }
    if (entry.is_symlink(typeEc)) {
      inputs.notices.push_back(
          {path, "skipped: a link, which is not followed inside folders", false});
      continue;
    }
    if (!entry.is_regular_file(typeEc)) {
      struct stat info {};
      const bool there = stat(path.c_str(), &info) == 0;
      inputs.notices.push_back({path, there ? NotAFile(info.st_mode) : Missing(errno)});
      continue;
    }
    files.push_back(path);
  }
  if (ec) inputs.notices.push_back({folder, "cannot read the folder: " + ErrorWords(ec.value())});
  std::sort(files.begin(), files.end());
  std::sort(folders.begin(), folders.end());
  inputs.files.insert(inputs.files.end(), files.begin(), files.end());
  inputs.inFolder.resize(inputs.files.size(), true);
  for (const fs::path& sub : folders) AddFolder(sub, recursive, inputs);
}

}  // namespace

std::string NotAFile(unsigned mode) {
  if (S_ISREG(mode)) return {};
  if (S_ISDIR(mode)) return "a folder, not a file";
  if (S_ISFIFO(mode)) return "a FIFO, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a file";
  if (S_ISSOCK(mode)) return "a socket, not a file";
  return "not a file";
}

IconInputs CollectIconInputs(const std::vector<fs::path>& paths, bool recursive) {
  IconInputs inputs;
  for (const fs::path& path : paths) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
      inputs.notices.push_back({path, Missing(errno)});
    } else if (S_ISDIR(info.st_mode)) {
      AddFolder(path, recursive, inputs);
    } else if (const std::string why = NotAFile(info.st_mode); !why.empty()) {
      inputs.notices.push_back({path, why});
    } else {
      inputs.files.push_back(path);
      inputs.inFolder.push_back(false);
    }
  }
  return inputs;
}
