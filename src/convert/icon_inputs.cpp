// SPDX-License-Identifier: MIT
#include "convert/icon_inputs.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <string_view>

#include "convert/file_source.h"
#include "convert/host_files.h"
#include "convert/path_names.h"
#include "dosview/utf8_path.h"

namespace fs = std::filesystem;

namespace {

// A host name ending in .ico in any case, as a folder given on the command line is searched.
bool EndsInIcoAnyCase(std::string_view name) {
  // Without this check a 3-byte name would make size() - 4 wrap to a huge position, and substr
  // would throw.
  if (name.size() < 4) return false;
  const std::string_view tail = name.substr(name.size() - 4);
  return std::equal(tail.begin(), tail.end(), ".ico", [](char a, char b) {
    // Only the name's side is lowered, so the literal must stay lower case. The cast matters for
    // UTF-8 bytes above 127, which may be negative as char and are then undefined for tolower.
    return std::tolower(static_cast<unsigned char>(a)) == b;
  });
}

std::string Missing(int error) {
  return error == ENOENT ? "no such file or folder" : ErrorWords(error);
}

bool Is(unsigned mode, unsigned type) {
  return (mode & file_mode::Type) == type;
}

// Collects files and subfolders while listing, then sorts both, so the result does not depend on
// the order the disk gives. A folder's own files come before those of its subfolders. Failures
// become notices, and the other inputs go on.
void AddFolder(const std::string& folder, bool recursive, IconInputs& inputs) {
  const HostFolder dir(PathFromUtf8(folder));
  if (!dir.IsOpen()) {
    inputs.notices.push_back({folder, "cannot read the folder: " + ErrorWords(dir.Error())});
    return;
  }
  std::vector<std::string> files;
  std::vector<std::string> folders;
  bool opened = false;
  const int error = ListNames(dir, opened, [&](std::string_view name, unsigned type, bool unseen) {
    const bool hidden = unseen || name.front() == '.';
    const std::string hostName(name);
    // The types come with the listing; only a link or an odd entry costs a look of its own.
    if (type == 0) {
      // When this look fails too, type stays 0 and a name ending in .ico gets a second look below,
      // whose error goes into the notice.
      FileFacts info;
      if (FactsOfName(dir, hostName, info) == 0) type = info.mode & file_mode::Type;
    }
    if (type == file_mode::Folder) {
      // Hidden folders stay out of sight as korvantis keeps them.
      if (recursive && !hidden) folders.push_back(JoinedPath(folder, name));
      return;
    }
    if (!EndsInIcoAnyCase(name)) return;
    // A link to a folder is passed over as a folder is, and never entered: links could lead
    // in circles.
    FileFacts target;
    // Listed regular files need no look. For a link the look goes to its target; a dangling link
    // has none, so it passes the folder test and is noted as a skipped link.
    const int targetError =
        type == file_mode::File ? 0 : FactsOfName(dir, hostName, target, /*followLinks=*/true);
    const bool targetThere = targetError == 0;
    if (type == file_mode::Link && targetThere && Is(target.mode, file_mode::Folder)) return;
    std::string path = JoinedPath(folder, name);
    // The hidden test comes first, so a hidden link is reported as hidden. Both of these skips
    // carry failure = false and do not count as errors.
    if (hidden) {
      inputs.notices.push_back(
          {path, "skipped: a hidden file, which korvantis does not list", false});
    } else if (type == file_mode::Link) {
      inputs.notices.push_back(
          {path, "skipped: a link, which is not followed inside folders", false});
    } else if (type != file_mode::File) {
      inputs.notices.push_back({path, targetThere ? NotAFile(target.mode) : Missing(targetError)});
    } else {
      files.push_back(std::move(path));
    }
  });
  if (error != 0)
    inputs.notices.push_back({folder, "cannot read the folder: " + ErrorWords(error)});
  // An error with opened set means the listing broke off partway: the error is noted, yet the
  // names already gathered are kept.
  if (!opened) return;
  std::sort(files.begin(), files.end());
  std::sort(folders.begin(), folders.end());
  inputs.files.insert(inputs.files.end(), std::make_move_iterator(files.begin()),
                      std::make_move_iterator(files.end()));
  // Must follow the insert: resize adds true only for the new entries and leaves earlier ones
  // alone. One named file followed by a folder of two gives false, true, true.
  inputs.inFolder.resize(inputs.files.size(), true);
  for (const std::string& sub : folders) AddFolder(sub, recursive, inputs);
}

}  // namespace

std::string NotAFile(unsigned mode) {
  if (Is(mode, file_mode::File)) return {};
  if (Is(mode, file_mode::Folder)) return "a folder, not a file";
  if (Is(mode, file_mode::Fifo)) return "a FIFO, not a file";
  if (Is(mode, file_mode::CharDevice) || Is(mode, file_mode::BlockDevice)) {
    return "a device, not a file";
  }
  if (Is(mode, file_mode::Socket)) return "a socket, not a file";
  return "not a file";
}

// Keeps the order of the command line and removes no duplicates: a file named directly and also
// found through its folder is listed twice.
IconInputs CollectIconInputs(const std::vector<fs::path>& paths, bool recursive) {
  IconInputs inputs;
  for (const fs::path& path : paths) {
    const std::string name = Utf8OfPath(path);
    FileFacts info;
    if (const int error = FactsOfPath(name, info); error != 0) {
      inputs.notices.push_back({name, Missing(error)});
    } else if (Is(info.mode, file_mode::Folder)) {
      AddFolder(name, recursive, inputs);
    } else if (const std::string why = NotAFile(info.mode); !why.empty()) {
      inputs.notices.push_back({name, why});
    } else {
      // A named file is taken whatever its ending; the .ico test applies only inside folders. Both
      // vectors grow together, as they are matched by index.
      inputs.files.push_back(name);
      inputs.inFolder.push_back(false);
    }
  }
  return inputs;
}
