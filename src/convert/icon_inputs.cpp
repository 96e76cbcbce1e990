// SPDX-License-Identifier: MIT
#include "convert/icon_inputs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <memory>
#include <string_view>

#include "convert/file_source.h"

namespace fs = std::filesystem;

namespace {

// A host name ending in .ico in any case, as a folder given on the command line is searched.
bool EndsInIcoAnyCase(std::string_view name) {
  if (name.size() < 4) return false;
  const std::string_view tail = name.substr(name.size() - 4);
  return std::equal(tail.begin(), tail.end(), ".ico", [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == b;
  });
}

std::string Missing(int error) {
  return error == ENOENT ? "no such file or folder" : ErrorWords(error);
}

std::string Joined(const std::string& folder, std::string_view name) {
  std::string path = folder;
  if (!path.ends_with('/')) path += '/';
  path += name;
  return path;
}

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

void AddFolder(const std::string& folder, bool recursive, IconInputs& inputs) {
  const std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
  if (!dir) {
    inputs.notices.push_back({folder, "cannot read the folder: " + ErrorWords(errno)});
    return;
  }
  const int fd = dirfd(dir.get());
  std::vector<std::string> files;
  std::vector<std::string> folders;
  for (;;) {
    errno = 0;
    const dirent* entry = readdir(dir.get());
    if (entry == nullptr) {
      if (errno != 0) {
        inputs.notices.push_back({folder, "cannot read the folder: " + ErrorWords(errno)});
      }
      break;
    }
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    const bool hidden = name.front() == '.';
    // The types come with the listing; only a link or an odd entry costs a look of its own.
    unsigned char type = entry->d_type;
    if (type == DT_UNKNOWN) {
      struct stat info {};
      if (fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0) type = IFTODT(info.st_mode);
    }
    if (type == DT_DIR) {
      // Hidden folders stay out of sight as korvantis keeps them.
      if (recursive && !hidden) folders.push_back(Joined(folder, name));
      continue;
    }
    if (!EndsInIcoAnyCase(name)) continue;
    // A link to a folder is passed over as a folder is, and never entered: links could lead
    // in circles.
    struct stat target {};
    const bool targetThere = type == DT_REG || fstatat(fd, entry->d_name, &target, 0) == 0;
    const int targetError = targetThere ? 0 : errno;
    if (type == DT_LNK && targetThere && S_ISDIR(target.st_mode)) continue;
    std::string path = Joined(folder, name);
    if (hidden) {
      inputs.notices.push_back(
          {path, "skipped: a hidden file, which korvantis does not list", false});
    } else if (type == DT_LNK) {
      inputs.notices.push_back(
          {path, "skipped: a link, which is not followed inside folders", false});
    } else if (type != DT_REG) {
      inputs.notices.push_back(
          {path, targetThere ? NotAFile(target.st_mode) : Missing(targetError)});
    } else {
      files.push_back(std::move(path));
    }
  }
  std::sort(files.begin(), files.end());
  std::sort(folders.begin(), folders.end());
  inputs.files.insert(inputs.files.end(), std::make_move_iterator(files.begin()),
                      std::make_move_iterator(files.end()));
  inputs.inFolder.resize(inputs.files.size(), true);
  for (const std::string& sub : folders) AddFolder(sub, recursive, inputs);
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
      AddFolder(path.native(), recursive, inputs);
    } else if (const std::string why = NotAFile(info.st_mode); !why.empty()) {
      inputs.notices.push_back({path, why});
    } else {
      inputs.files.push_back(path.native());
      inputs.inFolder.push_back(false);
    }
  }
  return inputs;
}
