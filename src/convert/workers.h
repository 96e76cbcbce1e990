// SPDX-License-Identifier: MIT
// Shares the conversions out over worker processes. The machine underneath the program is one
// per process, so each worker is a process of its own with its own converter.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "convert/convert_options.h"
#include "convert/converter.h"

// Converts every planned icon and returns the results in the same order. With one worker it
// all happens in this process. progress(done) is called as results come in.
std::vector<ConvertResult> ConvertAll(const std::vector<PlannedIcon>& icons,
                                      const ConvertOptions& options, int workers,
                                      const std::function<void(std::size_t)>& progress);
