// SPDX-License-Identifier: MIT
#include "convert/progress.h"

#include <cstdio>

// Keeps a one-line progress display on a stream and builds the texts that close a run. Show
// overwrites the line in place and marks it as drawn; Clear erases it only while that mark is set,
// so a second call writes nothing. The rate is taken from the time since the object was made.
ProgressLine::ProgressLine(std::ostream& out, bool shown, std::size_t total)
    : out_(out), shown_(shown), total_(total) {}

double ProgressLine::Seconds() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void ProgressLine::Show(std::size_t done) {
  if (!shown_ || total_ == 0) return;
  const double seconds = Seconds();
  char line[128];
  // The carriage return and the erase code take the old text away first, so a shorter line leaves
  // no remains.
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

std::string SummaryLine(std::size_t icons, std::size_t written, std::size_t unchanged,
                        double seconds) {
  char line[128];
  std::snprintf(line, sizeof line, "%zu %s: %zu written, %zu unchanged, in %.2f s", icons,
                icons == 1 ? "icon" : "icons", written, unchanged, seconds);
  return line;
}

std::string UnchangedWords(const std::vector<std::string>& names, unsigned bits) {
  std::vector<const std::string*> left;
  for (std::size_t k = 0; k < names.size(); ++k) {
    // Bit k stands for names[k]: bits 5 (binary 101) keeps the first and third names. There must
    // be no more names than unsigned has bits.
    if ((bits >> k) & 1u) left.push_back(&names[k]);
  }
  if (left.empty()) return {};
  std::string words = "; ";
  for (std::size_t k = 0; k < left.size(); ++k) {
    if (k > 0) words += k + 1 == left.size() ? " and " : ", ";
    words += *left[k];
  }
  return words + " unchanged";
}
