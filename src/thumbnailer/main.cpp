// SPDX-License-Identifier: MIT
// korvantis-thumbnailer SIZE INPUT OUTPUT: what a file manager runs for a .64P file (see
// korvantis.thumbnailer). It writes the image block's picture as a SIZE x SIZE PNG in the
// bitmap's 16 colours, each pixel taken from the picture pixel it falls on, so the picture stays
// sharp at any size. Anything but a 64 x 64 image block is refused and nothing is written.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <iostream>
#include <span>
#include <string>
#include <vector>

#include "convert/file_source.h"
#include "convert/icon_inputs.h"
#include "formats/image_block_reader.h"
#include "formats/png/picture_png.h"

namespace {

constexpr const char* Me = "korvantis-thumbnailer: ";

// A whole number of pixels from 1 to LargestPictureSide; 0 for anything else.
int Side(const char* text) {
  int side = 0;
  const char* end = text + std::strlen(text);
  const auto [at, error] = std::from_chars(text, end, side);
  if (error != std::errc() || at != end || side < 1 || side > LargestPictureSide) return 0;
  return side;
}

// Closes the file however the reading ends.
struct OpenFile {
  int fd;
  ~OpenFile() {
    if (fd >= 0) close(fd);
  }
};

// Empty when the picture was read, otherwise why not.
std::string ReadPicture(const char* path, EnlargedPicture& picture) {
  // Never waits on a FIFO or a device put where a file was.
  const OpenFile in{open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  if (in.fd < 0) return ErrorWords(errno);
  struct stat info {};
  if (fstat(in.fd, &info) != 0) return ErrorWords(errno);
  if (const std::string why = NotAFile(info.st_mode); !why.empty()) return why;
  FileSource file(in.fd, static_cast<std::uint64_t>(info.st_size));
  const SavedPictureRead read = ReadImageBlockFile(file);
  switch (read.outcome) {
    case SavedPictureRead::Outcome::ReadFailed:
      return file.Failure();
    case SavedPictureRead::Outcome::Refused:
      return read.words;
    case SavedPictureRead::Outcome::Picture:
      break;
  }
  picture = read.picture;
  return {};
}

// Empty when the file was written whole; otherwise why not, and no part of it is left.
std::string WriteFile(const char* path, std::span<const std::uint8_t> bytes) {
  const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return ErrorWords(errno);
  std::size_t done = 0;
  int error = 0;
  while (done < bytes.size() && error == 0) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : ENOSPC;
    } else {
      done += static_cast<std::size_t>(n);
    }
  }
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0) return {};
  unlink(path);
  return ErrorWords(error);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || Side(argv[1]) == 0) {
    std::cerr << "usage: korvantis-thumbnailer SIZE INPUT.64P OUTPUT.png (SIZE: 1 to "
              << LargestPictureSide << " pixels)\n";
    return 2;
  }
  EnlargedPicture picture;
  if (const std::string why = ReadPicture(argv[2], picture); !why.empty()) {
    std::cerr << Me << argv[2] << ": " << why << "\n";
    return 1;
  }
  std::string why;
  const std::vector<std::uint8_t> png = EncodePicturePng(picture, Side(argv[1]), why);
  if (png.empty()) {
    std::cerr << Me << "cannot make the PNG: " << why << "\n";
    return 1;
  }
  if (const std::string failure = WriteFile(argv[3], png); !failure.empty()) {
    std::cerr << Me << argv[3] << ": " << failure << "\n";
    return 1;
  }
  return 0;
}
