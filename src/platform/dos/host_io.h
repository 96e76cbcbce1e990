// SPDX-License-Identifier: MIT
// The host calls the two file kinds share.
#pragma once

#include <cstddef>
#include <filesystem>

namespace dos::detail {

// Opens an existing ordinary file for reading. A directory is refused with EISDIR and any
// other kind of entry with EACCES; the open never waits (a FIFO without a writer). Returns the
// descriptor, or -1 with the errno in error.
int OpenForReading(const std::filesystem::path& path, int& error);

// Reads until count bytes came or the file ended; returns the bytes read, or -1 (errno set).
long ReadFully(int fd, void* buffer, std::size_t count);
// Writes all count bytes; returns 0, or the errno (ENOSPC when the host took no more).
int WriteFully(int fd, const void* buffer, std::size_t count);

}  // namespace dos::detail
