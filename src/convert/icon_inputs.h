// SPDX-License-Identifier: MIT
// The icon files named on the command line: files as given, folders by their files whose names
// end in ".ico" in any case (descending into subfolders when asked). Nothing is opened for
// reading here: a FIFO or a device is refused by what stat says of it. Links met inside folders
// are not followed, to files (skipped with a note) or to folders.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct InputNotice {
  std::string path;  // UTF-8, as given or joined
  std::string words;
  bool failure = true;  // false: a file left out on purpose, such as a hidden one
};

struct IconInputs {
  std::vector<std::string> files;  // paths as given (UTF-8), joined with the names listed
  // One for each file: true when it was found inside a folder, where a link to a file is not
  // followed (a name planted there must not make a run read what it points to), false when it
  // was named, which may be a link.
  std::vector<bool> inFolder;
  std::vector<InputNotice> notices;  // in the order they were met
};

IconInputs CollectIconInputs(const std::vector<std::filesystem::path>& paths, bool recursive);

// Why a path that is there is no file to read ("a FIFO, not a file"); empty for a regular file.
std::string NotAFile(unsigned mode);
