// SPDX-License-Identifier: MIT
// Shares the conversions out over worker threads, while the calling thread watches the clock
// for the progress line and the signals that stop the run.
#pragma once

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "convert/convert_options.h"
#include "convert/converter.h"
#include "convert/output_folder.h"

// Blocks SIGINT, SIGTERM and SIGHUP in this thread and every thread it starts, so that they
// wait for ConvertAll to take them. Call before any thread exists.
void HoldStopSignals();

// Once every worker is joined, lets the stop signals act as they would on any program again,
// so that a run waiting on a full pipe or a slow sync still ends at once on Ctrl-C. Nothing is
// being written any more that a stop could leave half done.
void ReleaseStopSignals();

// What one icon came to, small enough to keep for every icon of a large run.
struct IconTally {
  std::uint8_t written = 0;
  std::uint8_t unchanged = 0;
  std::uint8_t unchangedOutputs = 0;  // as ConvertResult::unchanged
};

struct ConvertAllResult {
  std::vector<IconTally> tallies;  // in the order of the icons
  // The full result of each icon that has words to show (a warning, a note, an error, the image
  // taken), in the order of the icons; null for the many that were converted with none.
  std::vector<std::unique_ptr<ConvertResult>> results;
  std::vector<bool> done;  // which icons were converted, or failed, before a stop
  int stopSignal = 0;      // the signal that stopped the run, 0 when it ran out
};

// Converts every planned icon on up to workers threads. tick(done) is called on this thread
// about ten times a second while the work goes on. A stop signal lets every icon under way
// finish (its files are complete, no temporary file is left) and starts no further one.
ConvertAllResult ConvertAll(const std::vector<PlannedIcon>& icons, const ConvertOptions& options,
                            const OutputFolder& out, int workers,
                            const std::function<void(std::size_t)>& tick);
