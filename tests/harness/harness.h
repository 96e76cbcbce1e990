// Runs the program, or parts of it, on the headless host.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/headless/headless_host.h"
#include "platform/host.h"

namespace harness {

// Pointer states for scripts.
PointerState At(int x, int y);       // no button
PointerState LeftAt(int x, int y);   // left button held
PointerState RightAt(int x, int y);  // right button held

// Attaches host to the machine as RunProgram would (fresh heap, fresh pointer driver, fresh
// graphics state), opens graphics with InitGraph, resets the mouse, and calls fn. Returns the
// exit code when fn ended by Halt or a run-time error stop, nothing when it returned. The
// machine stays readable through host.LastFrame() afterwards.
std::optional<int> RunOnMachine(HeadlessHost& host, const std::function<void()>& fn);

struct RunResult {
  int exitCode = 0;
  std::string console;  // what the run wrote to stderr
};
// The whole program, RunProgram on the headless host, with its console output captured.
RunResult RunWholeProgram(HeadlessHost& host);

// A fresh directory that is current while the object lives; the previous current directory
// comes back at the end, and the directory is removed.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

// Writes bytes to a file (creating parent folders).
void WriteFile(const std::filesystem::path& path, const std::string& bytes);
std::string ReadFile(const std::filesystem::path& path);

// Saves the frame as build-dir/screenshots/NAME.png, for looking at what a test saw.
void SaveScreenshot(const Frame& frame, const std::string& name);

// Base fixture for module tests: a HeadlessHost ready to be scripted.
class MachineTest : public ::testing::Test {
 protected:
  HeadlessHost host;
  std::optional<int> Run(const std::function<void()>& fn) { return RunOnMachine(host, fn); }
  const Frame& Screen() const { return host.LastFrame(); }
  int Pixel(int x, int y) const { return Screen().At(x, y); }
};

}  // namespace harness
