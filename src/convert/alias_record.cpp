// SPDX-License-Identifier: MIT
#include "convert/alias_record.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string_view>

#include "convert/file_source.h"

namespace {

// Thousands of aliases take a few hundred kilobytes; anything far larger is no record of ours.
constexpr off_t LargestRecord = 16 << 20;
constexpr std::string_view Heading =
    "# korvantis-convert: the input each alias output was written for\n";

// Closes a descriptor at the end of its scope.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) close(fd);
  }
};

std::map<std::string, std::string> ReadRecord(int folder) {
  const Descriptor in{openat(folder, AliasRecord::FileName,
                             O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  struct stat info {};
  if (in.fd < 0 || fstat(in.fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      info.st_size > LargestRecord) {
    return {};
  }
  std::string text(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = read(in.fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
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
    if (i + 3 >= text.size() || text[i + 1] != 'x') return false;
    const int high = HexDigit(text[i + 2]);
    const int low = HexDigit(text[i + 3]);
    if (high < 0 || low < 0) return false;
    out += static_cast<char>(high * 16 + low);
    i += 3;
  }
  return !out.empty();
}

bool WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

AliasRecord::AliasRecord(int folder) : folder_(folder), read_(ReadRecord(folder)) {}

std::string AliasRecord::WrittenFor(const std::string& output) const {
  const auto entry = read_.find(output);
  return entry == read_.end() ? std::string() : entry->second;
}

void AliasRecord::Remember(const std::string& output, const std::string& input, unsigned mode) {
  const std::scoped_lock hold(lock_);
  if (!input.empty()) mode_ &= mode;
  const auto before = read_.find(output);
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
      entries[std::string(output)] = input;
    }
  }
  return entries;
}

std::string AliasRecord::Save() const {
  std::map<std::string, std::string> changes;
  unsigned mode = 0;
  {
    const std::scoped_lock hold(lock_);
    changes = changes_;
    mode = mode_;
  }
  if (changes.empty()) return {};
  // Two runs into one folder take turns, so neither drops what the other put in.
  if (flock(folder_, LOCK_EX) != 0) return ErrorWords(errno);
  std::map<std::string, std::string> entries = ReadRecord(folder_);
  for (const auto& [output, input] : changes) {
    if (input.empty()) {
      entries.erase(output);
    } else {
      entries[output] = input;
    }
  }
  for (auto entry = entries.begin(); entry != entries.end();) {
    struct stat info {};
    const bool gone =
        fstatat(folder_, entry->first.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
    entry = gone ? entries.erase(entry) : std::next(entry);
  }
  std::string why;
  if (entries.empty()) {
    if (unlinkat(folder_, FileName, 0) != 0 && errno != ENOENT) why = ErrorWords(errno);
  } else {
    const std::string temporary = std::string(FileName) + ".part-" + std::to_string(getpid());
    constexpr int Create = O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC;
    int fd = openat(folder_, temporary.c_str(), Create, mode);
    if (fd < 0 && errno == EEXIST && unlinkat(folder_, temporary.c_str(), 0) == 0) {
      fd = openat(folder_, temporary.c_str(), Create, mode);  // left by a run that was killed
    }
    if (fd < 0) {
      why = ErrorWords(errno);
    } else {
      bool written = WriteAll(fd, Encode(entries)) && fdatasync(fd) == 0;
      int error = written ? 0 : errno;
      if (close(fd) != 0 && written) {
        written = false;
        error = errno;
      }
      if (written && renameat(folder_, temporary.c_str(), folder_, FileName) != 0) {
        written = false;
        error = errno;
      }
      if (!written) {
        unlinkat(folder_, temporary.c_str(), 0);
        why = error == EISDIR ? "a folder has its name" : ErrorWords(error);
      }
    }
  }
  flock(folder_, LOCK_UN);
  return why;
}
