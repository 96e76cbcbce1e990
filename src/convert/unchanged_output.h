// SPDX-License-Identifier: MIT
// Whether an output already there holds exactly what a run would write, so that a re-run over a
// converted collection only reads. Only a regular file of this user that grants no one more than
// a fresh write would counts: anything else is written anew, as it would be without the look.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "convert/host_files.h"

// Looks at name in the open folder: never through a link, never waiting on a FIFO, with one read.
// freshMode is what a new file would get, the umask applied; typeKnown says the folder's listing
// already called name a regular file, so nothing that is no file is ever opened.
bool HoldsExactly(const HostFolder& folder, const std::string& name,
                  std::span<const std::uint8_t> bytes, unsigned freshMode, bool typeKnown);
