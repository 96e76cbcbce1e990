// SPDX-License-Identifier: MIT
// Untyped files of bytes. Reading opens the entry a DOS name stands for; writing goes to a
// hidden temporary file beside the target, which replaces the target only once the whole file
// is safely on disk. Until then the old file, if any, stays as it was.
#include <cstdint>
#include <limits>
#include <string>

#include "dosview/utf8_path.h"
#include "platform/dos/dos.h"
#include "platform/dos/host_io.h"
#include "platform/dos/io_state.h"
#include "platform/dos/temp_names.h"

namespace {

using dos::detail::IoPending;

// Hidden from every listing, unique to this process.
std::filesystem::path TempNameFor(const std::filesystem::path& target, unsigned attempt) {
  static unsigned serial = 0;
  return target.parent_path() /
         PathFromUtf8(dos::detail::TempFileName(Utf8OfPath(target.filename()),
                                                dos::detail::ProcessId(), serial++, attempt));
}

}  // namespace

ByteFile::~ByteFile() {
  Discard();
}

void ByteFile::Fail(int code, const char* operation) {
  dos::detail::SetIoResult(code, std::string(operation) + " " + name_);
}

bool ByteFile::Flush() {
  if (unwritten_.empty()) return true;
  const int code = dos::detail::WriteFully(file_, unwritten_.data(), unwritten_.size());
  unwritten_.clear();
  if (code == 0) return true;
  if (writeError_ == 0) writeError_ = code;
  return false;
}

void ByteFile::Discard() noexcept {
  unwritten_.clear();
  file_ = dos::detail::HostFile();
  if (writing_ && !temp_.empty()) dos::detail::RemoveFile(temp_);
  temp_.clear();
  writing_ = false;
  writeError_ = 0;
}

void ByteFile::Assign(std::string_view name) {
  name_ = name;
}

void ByteFile::Reset(std::uint16_t recordSize) {
  if (IoPending()) return;
  Discard();
  recordSize_ = recordSize;
  if (int code = dos::detail::OpenForReading(dos::HostPath(name_), file_)) Fail(code, "Reset");
}

void ByteFile::Rewrite(std::uint16_t recordSize) {
  if (IoPending()) return;
  Discard();
  recordSize_ = recordSize;
  // The name the program built, as it stands.
  target_ = PathFromUtf8(name_);
  if (name_.empty()) {
    Fail(PathNotFound, "Rewrite");
    return;
  }
  if (!target_.has_filename()) {
    Fail(AccessDenied, "Rewrite");
    return;
  }
  // What DOS refuses to replace is refused here too: a directory, a read-only file.
  const dos::detail::EntryState state = dos::detail::StateOf(target_);
  if (state == dos::detail::EntryState::Folder || state == dos::detail::EntryState::ReadOnlyFile) {
    Fail(AccessDenied, "Rewrite");
    return;
  }
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    std::filesystem::path temp = TempNameFor(target_, attempt);
    const int code = dos::detail::CreateNew(temp, file_);
    if (code == 0) {
      temp_ = std::move(temp);
      writing_ = true;
      return;
    }
    if (code != dos::detail::AlreadyThere) {
      Fail(code, "Rewrite");
      return;
    }
  }
  Fail(AccessDenied, "Rewrite");
}

void ByteFile::BlockRead(void* buffer, std::uint16_t count) {
  if (IoPending()) return;
  if (!file_.IsOpen() || writing_) {
    Fail(!file_.IsOpen() ? dos::detail::FileNotOpen : dos::detail::FileNotOpenForInput,
         "BlockRead");
    return;
  }
  const std::size_t bytes = std::size_t{count} * recordSize_;
  std::size_t got = 0;
  if (int code = dos::detail::ReadFully(file_, buffer, bytes, got)) {
    Fail(code, "BlockRead");
  } else if (got < bytes) {
    Fail(dos::detail::DiskReadError, "BlockRead");  // read past the end
  }
}

void ByteFile::BlockWrite(const void* buffer, std::uint16_t count) {
  if (IoPending()) return;
  if (!file_.IsOpen() || !writing_) {
    Fail(!file_.IsOpen() ? dos::detail::FileNotOpen : dos::detail::FileNotOpenForOutput,
         "BlockWrite");
    return;
  }
  const std::size_t bytes = std::size_t{count} * recordSize_;
  const auto* first = static_cast<const std::uint8_t*>(buffer);
  unwritten_.insert(unwritten_.end(), first, first + bytes);
  constexpr std::size_t BlockBytes = 8192;
  if (unwritten_.size() >= BlockBytes && !Flush()) Fail(writeError_, "BlockWrite");
}

std::int32_t ByteFile::FileSize() {
  if (IoPending()) return 0;
  if (!file_.IsOpen()) {
    Fail(dos::detail::FileNotOpen, "FileSize");
    return 0;
  }
  std::uint64_t size = 0;
  if (int code = dos::detail::SizeOf(file_, size)) {
    Fail(code, "FileSize");
    return 0;
  }
  if (recordSize_ == 0) return 0;
  const std::uint64_t records = (size + unwritten_.size()) / recordSize_;
  constexpr std::uint64_t Largest = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(records < Largest ? records : Largest);
}

void ByteFile::Close() {
  if (IoPending()) return;
  if (!file_.IsOpen()) {
    Fail(dos::detail::FileNotOpen, "Close");
    return;
  }
  if (!writing_) {
    if (int code = file_.Close(false)) Fail(code, "Close");
    return;
  }
  // A write that failed earlier never replaces the old file, even when its result was read.
  Flush();
  int code = writeError_;
  if (code == 0) code = dos::detail::FlushToDisk(file_);
  const int closed = file_.Close(true);
  if (code == 0) code = closed;
  if (code == 0) code = dos::detail::ReplaceWith(temp_, target_);
  if (code != 0) {
    Discard();
    Fail(code, "Close");
    return;
  }
  temp_.clear();
  writing_ = false;
}
