// SPDX-License-Identifier: MIT
// What the fuzz targets share: a scratch folder for the session, a scoped visit to it (libFuzzer
// reads and writes its corpus relative to the folder it started in, so no target may stay
// elsewhere between inputs), a quick machine to run the program's code on, and the property
// check that stops the run with a message.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>

#include "harness/harness.h"
#include "hosts/headless/headless_host.h"
#include "hosts/headless/temp_folder.h"
#include "platform/machine.h"

namespace fuzz {

// A property that does not hold ends the run as a finding, with what was expected.
inline void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %s\n", what);
  abort();
}

// One folder for the whole session, removed at exit.
inline const std::filesystem::path& Scratch(const char* prefix) {
  static const TempFolder folder(prefix);
  Require(!folder.path().empty(), "a scratch folder can be made");
  return folder.path();
}

// The folder is current while the object lives; then the one before is current again.
class InFolder {
 public:
  explicit InFolder(const std::filesystem::path& folder)
      : previous_(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    Require(previous_ >= 0 && chdir(folder.c_str()) == 0, "the scratch folder can be entered");
  }
  ~InFolder() {
    Require(fchdir(previous_) == 0, "the folder the run started in is current again");
    close(previous_);
  }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  int previous_;
};

// Runs fn on a fresh headless machine with pacing and delays off, as batch work runs; returns
// the exit code when fn ended with Halt or the run-time error stop.
inline std::optional<int> RunQuickly(HeadlessHost& host, const std::function<void()>& fn) {
  return harness::RunOnMachine(host, [&fn] {
    machine::SetPacing(false);
    fn();
  });
}

}  // namespace fuzz
