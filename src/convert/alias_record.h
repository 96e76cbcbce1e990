// SPDX-License-Identifier: MIT
// Which input each alias output of a folder (x_MYFAVO~1.bmp) was written for. The alias of a
// long name depends on the other names of its folder, so a later run can give the same alias to
// another icon; the record, a small hidden file of the output folder, lets that run say so
// before it replaces the file. Only the converter keeps it.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "convert/host_files.h"

class AliasRecord {
 public:
  static constexpr const char* FileName = ".korvantis-aliases";

  // Reads the record of the open folder; one that is missing, too large or unreadable is empty.
  explicit AliasRecord(const HostFolder& folder);

  // The input name the output was last written for, as recorded; empty when it is not known.
  std::string WrittenFor(const std::string& output) const;
  // The output has been written for input (a host file name) with mode; an empty input forgets
  // it, as for an output that is no alias. Safe from many threads.
  void Remember(const std::string& output, const std::string& input, unsigned mode);

  // Puts the changes into the record as it is now in the folder (another run may have written
  // it since), forgetting outputs that are gone, and replaces it whole. The names it holds are
  // no more public than the outputs remembered. Nothing is written when nothing changed. Empty
  // on success, otherwise why not.
  std::string Save() const;

  // The record's lines for these entries, and back: "x_MYFAVO~1.bmp<TAB>My Favourite Icon.ico",
  // the input name's backslashes, tabs, line ends and other control bytes as \xHH.
  static std::string Encode(const std::map<std::string, std::string>& entries);
  static std::map<std::string, std::string> Decode(const std::string& text);

 private:
  const HostFolder& folder_;
  std::map<std::string, std::string> read_;  // as read at the start
  mutable std::mutex lock_;
  std::map<std::string, std::string> changes_;  // output -> input, empty to forget
  unsigned mode_ = 0666;
};
