// SPDX-License-Identifier: MIT
// What a person sees while a run goes on and when it ends.
#pragma once

#include <chrono>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

class ProgressLine {
 public:
  // Draws on out only when shown is true (a terminal, and not --quiet).
  ProgressLine(std::ostream& out, bool shown, std::size_t total);
  // Redraws the line: done/total, percentage and rate.
  void Show(std::size_t done);
  // Takes the line away again, before anything else is printed.
  void Clear();
  double Seconds() const;

 private:
  std::ostream& out_;
  bool shown_;
  bool drawn_ = false;
  std::size_t total_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// "1000 icons: 10 written, 1990 unchanged, in 0.12 s"
std::string SummaryLine(std::size_t icons, std::size_t written, std::size_t unchanged,
                        double seconds);
// "; x_A.bmp and x_A.64P unchanged" for the names whose bits are set; empty when none is.
std::string UnchangedWords(const std::vector<std::string>& names, unsigned bits);
