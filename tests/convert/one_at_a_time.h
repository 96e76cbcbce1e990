// SPDX-License-Identifier: MIT
// The converter's planning and conversion driven one input at a time on the test's thread, so
// a test can look at each result by itself; the program shares the same two steps out over its
// workers.
#pragma once

#include <filesystem>
#include <utility>

#include "convert/convert_options.h"
#include "convert/converter.h"
#include "convert/output_folder.h"

class Converter {
 public:
  explicit Converter(ConvertOptions options)
      : options_(std::move(options)), out_(options_.outDir) {}

  ConvertResult Convert(const std::filesystem::path& icon) {
    return ConvertPlannedIcon(planner_.Plan(icon.string()), options_, out_);
  }

 private:
  ConvertOptions options_;
  OutputFolder out_;
  NamePlanner planner_;
};
