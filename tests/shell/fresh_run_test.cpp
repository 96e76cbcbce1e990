// SPDX-License-Identifier: MIT
// A run on the machine starts as a fresh program load does, whatever the run before it left.
#include <gtest/gtest.h>

#include "harness/harness.h"
#include "hosts/headless/headless_host.h"
#include "platform/dos/dos.h"

namespace {

class FreshRun : public harness::FileTest {};

TEST_F(FreshRun, AnIoResultLeftPendingDoesNotReachTheNextRun) {
  HeadlessHost host;
  harness::RunOnMachine(host, [] {
    ByteFile file;
    file.Assign("NOSUCH.ICO");
    file.Reset(1);  // fails, and nobody reads the result
  });
  int seen = -1;
  harness::RunOnMachine(host, [&] { seen = IOResult(); });
  EXPECT_EQ(seen, 0);
}

}  // namespace
