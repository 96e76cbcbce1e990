// SPDX-License-Identifier: MIT
#include "convert/progress.h"

#include <cstdio>

ProgressLine::ProgressLine(std::ostream& out, bool shown, std::size_t total)
    : out_(out), shown_(shown), total_(total) {}

double ProgressLine::Seconds() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void ProgressLine::Show(std::size_t done) {
  if (!shown_ || total_ == 0) return;
  const double seconds = Seconds();
  char line[128];
  std::snprintf(line, sizeof line, "\r\033[K%zu/%zu icons, %.0f %%, %.0f icons/s", done, total_,
                100.0 * static_cast<double>(done) / static_cast<double>(total_),
                seconds > 0 ? static_cast<double>(done) / seconds : 0.0);
  out_ << line << std::flush;
  drawn_ = true;
}

void ProgressLine::Clear() {
  if (drawn_) out_ << "\r\033[K" << std::flush;
  drawn_ = false;
}

std::string SummaryLine(std::size_t icons, std::size_t files, double seconds) {
  char line[128];
  std::snprintf(line, sizeof line, "%zu %s, %zu %s in %.2f s", icons, icons == 1 ? "icon" : "icons",
                files, files == 1 ? "file" : "files", seconds);
  return line;
}
