// SPDX-License-Identifier: MIT
// The console's control events end the program with the exit codes of the Linux signals that
// stand for them (the ones korvantis-convert gives too).
#include "hosts/windows/console_events.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct EventCase {
  unsigned long event;
  std::optional<int> exitCode;
  bool endsOnReturn;
};

TEST(ConsoleEvents, InterruptsAndEndsHaveTheLinuxExitCodes) {
  const EventCase cases[] = {
      {0, 130, false},  // Ctrl-C
      {1, 143, false},  // Ctrl-Break
      {2, 129, true},   // the console closed
      {5, 143, true},   // logoff
      {6, 143, true},   // shutdown
      {3, std::nullopt, false}, {4, std::nullopt, false}, {7, std::nullopt, false},
  };
  for (const EventCase& c : cases) {
    EXPECT_EQ(console_events::ExitCodeOf(c.event), c.exitCode) << "event " << c.event;
    EXPECT_EQ(console_events::EndsOnReturn(c.event), c.endsOnReturn) << "event " << c.event;
  }
}

}  // namespace
