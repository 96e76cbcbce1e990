// SPDX-License-Identifier: MIT
// What the DOS view of a big folder costs: the whole view, a full directory search, and the
// lookup of one name that is not there (the logo at start). Each FOLDER given is timed as it
// is; bench/big_folders.sh makes the three 100,000-name folders and times the real program.
//
//   build-bench/bench/dos_view_bench FOLDER...
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/dos/dos.h"

namespace {

double Milliseconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: dos_view_bench FOLDER...\n");
    return 2;
  }
  const std::filesystem::path home = std::filesystem::current_path();
  for (int i = 1; i < argc; ++i) {
    std::filesystem::current_path(home);
    std::filesystem::current_path(argv[i]);
    std::size_t names = 0;
    const double view = Milliseconds([&] { names = dos::ListDosView(".").size(); });
    const double lookup = Milliseconds([] { dos::HostPath("korvanti.99p"); });
    std::size_t listed = 0;
    const double search = Milliseconds([&] {
      SearchRec rec;
      FindFirst("*.*", Directory, rec);
      while (DosError == 0) {
        ++listed;
        FindNext(rec);
      }
    });
    std::printf(
        "%s: %zu names; view %.0f ms, lookup of a missing name %.1f ms, "
        "search of %zu entries %.0f ms\n",
        argv[i], names, view, lookup, listed, search);
  }
  return 0;
}
