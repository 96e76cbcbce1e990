// SPDX-License-Identifier: MIT
// Makes files of one folder durable, and only them: each file's data and size, then the folder's
// entries. Syncing the whole file system instead would wait for every other program's writes.
#pragma once

#include <string>
#include <vector>

#include "convert/host_files.h"

// Syncs the named files of the open folder on up to threads threads (fewer when no more can be
// had), then the folder. A name that is gone, or has become a link or no file since, is passed
// over: it is no longer what was written. Empty on success, otherwise why a file may not be on the
// disk.
std::string FlushFiles(const HostFolder& folder, const std::vector<std::string>& names,
                       int threads);
