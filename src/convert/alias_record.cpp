// SPDX-License-Identifier: MIT
#include "convert/alias_record.h"

#include <cerrno>
#include <cstdint>
#include <span>
#include <string_view>

#include "convert/file_source.h"

namespace {

// Thousands of aliases take a few hundred kilobytes; anything far larger is no record of ours.
constexpr std::uint64_t LargestRecord = 16 << 20;
// Decode skips this line for its leading #, so its wording carries no data.
constexpr std::string_view Heading =
    "# korvantis-convert: the input each alias output was written for\n";

// Serves the constructor and again Save, which needs the entries as they are by then. Whatever
// cannot be opened or read gives fewer entries or none, not an error.
std::map<std::string, std::string> ReadRecord(const HostFolder& folder) {
  int error = 0;
  const HostFile in = OpenNameToRead(folder, AliasRecord::FileName, error);
  FileFacts info;
  // The size is checked before it sets the length of the buffer below.
  if (!in.IsOpen() || FactsOfFile(in, info) != 0 ||
      (info.mode & file_mode::Type) != file_mode::File || info.size > LargestRecord) {
    return {};
  }
  std::string text(static_cast<std::size_t>(info.size), '\0');
  std::size_t done = 0;
  while (done < text.size()) {
    const std::int64_t n = ReadSome(
        in, std::span(reinterpret_cast<std::uint8_t*>(text.data()) + done, text.size() - done));
    // An error or an early end keeps what has arrived; Decode then drops a last line cut in the
    // middle.
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  text.resize(done);
  return AliasRecord::Decode(text);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// An output's name as the converter makes them: x_ and a DOS name, nothing that leads elsewhere.
bool IsOutputName(std::string_view name) {
  // Decode drops the whole line when this fails. With no slash let through, a name that Save looks
  // up stays within the folder.
  if (!name.starts_with("x_") || name.size() > 20) return false;
  for (const char c : name) {
    if (c == '/' || static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7E)
      return false;
  }
  return true;
}

bool Unescape(std::string_view text, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    // An escape is four characters, so at i = 0 the text must hold at least 4: "\x5c" passes,
    // "\x5" does not.
    if (i + 3 >= text.size() || text[i + 1] != 'x') return false;
    const int high = HexDigit(text[i + 2]);
    const int low = HexDigit(text[i + 3]);
    if (high < 0 || low < 0) return false;
    // "\x5c" gives 5 * 16 + 12 = 92, the backslash.
    out += static_cast<char>(high * 16 + low);
    i += 3;
  }
  // An empty input is refused because elsewhere it means unknown or forget.
  return !out.empty();
}

}  // namespace

// The folder is kept by reference and used again in Save, so it must outlive the record.
AliasRecord::AliasRecord(const HostFolder& folder) : folder_(folder), read_(ReadRecord(folder)) {}

// Looks only at what was read at the start, which never changes afterwards: no lock is needed, and
// what Remember was told does not show here.
std::string AliasRecord::WrittenFor(const std::string& output) const {
  const auto entry = read_.find(output);
  return entry == read_.end() ? std::string() : entry->second;
}

void AliasRecord::Remember(const std::string& output, const std::string& input, unsigned mode) {
  const std::scoped_lock hold(lock_);
  // Bits only ever drop out: 0660 for one input and 0606 for another leave 0600.
  if (!input.empty()) mode_ &= mode;
  const auto before = read_.find(output);
  // Going back to what was read cancels an earlier change, so Save may find nothing to do.
  const bool same = before == read_.end() ? input.empty() : before->second == input;
  if (same) {
    changes_.erase(output);
  } else {
    changes_[output] = input;
  }
}

std::string AliasRecord::Encode(const std::map<std::string, std::string>& entries) {
  std::string text(Heading);
  for (const auto& [output, input] : entries) {
    text += output;
    text += '\t';
    for (const char c : input) {
      const auto byte = static_cast<unsigned char>(c);
      // Bytes from 0x80 up pass as they are. A tab becomes \x09 and a line end \x0a, which keeps
      // both free as separators.
      if (byte < 0x20 || byte == 0x7F || c == '\\') {
        constexpr std::string_view Hex = "0123456789abcdef";
        text += "\\x";
        text += Hex[byte >> 4];
        text += Hex[byte & 15];
      } else {
        text += c;
      }
    }
    text += '\n';
  }
  return text;
}

std::map<std::string, std::string> AliasRecord::Decode(const std::string& text) {
  std::map<std::string, std::string> entries;
  std::string_view rest(text);
  std::string input;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    if (end == std::string_view::npos) break;  // a line cut short is no entry
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    const std::size_t tab = line.find('\t');
    if (line.starts_with("#") || tab == std::string_view::npos) continue;
    const std::string_view output = line.substr(0, tab);
    if (IsOutputName(output) && Unescape(line.substr(tab + 1), input)) {
      // Of two lines for one output the later wins.
      entries[std::string(output)] = input;
    }
  }
  return entries;
}

std::string AliasRecord::Save() const {
  std::map<std::string, std::string> changes;
  unsigned mode = 0;
  {
    // Copied under the lock, so the file work below does not hold up Remember.
    const std::scoped_lock hold(lock_);
    changes = changes_;
    mode = mode_;
  }
  if (changes.empty()) return {};
  // Two runs into one folder take turns, so neither drops what the other put in.
  const FolderLock turn(folder_);
  if (turn.Error() != 0) return ErrorWords(turn.Error());
  // Read again under the folder lock, since read_ may be out of date.
  std::map<std::string, std::string> entries = ReadRecord(folder_);
  for (const auto& [output, input] : changes) {
    if (input.empty()) {
      entries.erase(output);
    } else {
      entries[output] = input;
    }
  }
  for (auto entry = entries.begin(); entry != entries.end();) {
    FileFacts info;
    // Only ENOENT counts as gone; after any other error the entry stays.
    const bool gone = FactsOfName(folder_, entry->first, info) == ENOENT;
    entry = gone ? entries.erase(entry) : std::next(entry);
  }
  if (entries.empty()) {
    const int error = Remove(folder_, FileName);
    return error == 0 || error == ENOENT ? std::string() : ErrorWords(error);
  }
  const std::string temporary = std::string(FileName) + ".part-" + std::to_string(ProcessNumber());
  int error = 0;
  HostFile file = CreateNew(folder_, temporary, mode, error);
  // One retry only.
  if (!file.IsOpen() && error == EEXIST && Remove(folder_, temporary) == 0) {
    file = CreateNew(folder_, temporary, mode, error);  // left by a run that was killed
  }
  if (!file.IsOpen()) return ErrorWords(error);
  const std::string text = Encode(entries);
  error =
      WriteAll(file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  // Synced before the rename, so the record's name is not given to bytes still unwritten.
  if (error == 0) error = SyncData(file);
  // The file is closed even after a failure, but the first error is the one reported.
  if (const int closed = file.Close(); closed != 0 && error == 0) error = closed;
  if (error == 0) error = Rename(folder_, temporary, FileName);
  if (error == 0) return {};
  Remove(folder_, temporary);
  return error == EISDIR ? "a folder has its name" : ErrorWords(error);
}
