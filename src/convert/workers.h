// SPDX-License-Identifier: MIT
// Shares the conversions out over worker threads, while the calling thread watches the clock
// for the progress line and the signals that stop the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "convert/convert_options.h"
#include "convert/converter.h"
#include "convert/output_folder.h"
#include "convert/stop_signals.h"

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
  int stopSignal = 0;      // the signal that stopped the run (POSIX's number), 0 when it ran out
};

// Converts every planned icon on up to workers threads. tick(done) is called on this thread
// about ten times a second while the work goes on. A stop signal lets every icon under way
// finish (its files are complete, no temporary file is left) and starts no further one. Call
// between HoldStopSignals and ReleaseStopSignals.
ConvertAllResult ConvertAll(const std::vector<PlannedIcon>& icons, const ConvertOptions& options,
                            const OutputFolder& out, int workers,
                            const std::function<void(std::size_t)>& tick);
