// SPDX-License-Identifier: MIT
// korvantis-convert run as a user runs it, from a POSIX shell. Windows has none: there every
// run fails at once and the tests that make them are KORVANTIS_LINUX_ONLY (windows.convert_samples
// runs the .exe instead).
#pragma once

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace command {

struct Result {
  int status;
  std::string output;  // stdout and stderr together
};

// Runs the shell line with the converter's path for $KC; its output is what reaches the pipe.
inline Result RunShell([[maybe_unused]] const std::string& line) {
#ifdef _WIN32
  return {-1, "no POSIX shell"};
#else
  const std::string command = std::string("KC='") + KORVANTIS_CONVERT_BIN + "'; export KC; " + line;
  Result result{-1, {}};
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  std::array<char, 4096> chunk{};
  while (std::fgets(chunk.data(), chunk.size(), pipe) != nullptr) result.output += chunk.data();
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
#endif
}

// The converter with these arguments, stdout and stderr together.
inline Result Run(const std::string& arguments) {
  return RunShell("timeout 60 \"$KC\" " + arguments + " 2>&1");
}

// Root is held to no file permission and no process limit, so tests of those run the converter
// as an unprivileged user: the command's prefix for that (empty when not root), or why it cannot
// be done here. The work folder is opened to everyone either way.
struct UserPrefix {
  std::string command;
  std::string whyNot;
};

inline UserPrefix AsUnprivilegedUser(const std::filesystem::path& work,
                                     [[maybe_unused]] unsigned uid = 65534) {
  std::filesystem::permissions(work, std::filesystem::perms::all);
#ifdef _WIN32
  return {"", "no POSIX users"};
#else
  if (geteuid() != 0) return {};
  if (RunShell("command -v setpriv >/dev/null").status != 0) return {"", "root without setpriv"};
  // The user must reach the work folder and the converter itself (a package build may lie in a
  // folder only root may enter).
  for (const std::filesystem::path& start :
       {work, std::filesystem::path(KORVANTIS_CONVERT_BIN).parent_path()}) {
    for (std::filesystem::path p = start; p != p.root_path(); p = p.parent_path()) {
      struct stat info {};
      if (stat(p.c_str(), &info) == 0 && (info.st_mode & S_IXOTH) == 0) {
        return {"", p.string() + " is closed to other users"};
      }
    }
  }
  const std::string id = std::to_string(uid);
  return {"setpriv --reuid=" + id + " --regid=" + id + " --clear-groups ", ""};
#endif
}

// Whether a process of this machine runs as uid.
inline bool UidInUse(unsigned uid) {
  const std::string wanted = std::to_string(uid);
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    std::ifstream status(entry.path() / "status");
    for (std::string line; std::getline(status, line);) {
      if (!line.starts_with("Uid:")) continue;
      if (line.find("\t" + wanted + "\t") != std::string::npos) return true;
      break;
    }
  }
  return false;
}

// A prefix that runs the converter under a limit of processes counted over a user of its own,
// so that nothing else on the machine, a sibling test included, takes up the room: as root a uid
// no process has (one per test process, from its pid), otherwise a user namespace of its own,
// which counts only its own processes.
inline UserPrefix UnderProcessLimit([[maybe_unused]] const std::filesystem::path& work,
                                    [[maybe_unused]] int processes) {
#ifdef _WIN32
  return {"", "no POSIX process limit"};
#else
  const std::string limit = "prlimit --nproc=" + std::to_string(processes) + " ";
  if (geteuid() != 0) {
    std::filesystem::permissions(work, std::filesystem::perms::all);
    if (RunShell("unshare --user --map-current-user true 2>/dev/null").status != 0) {
      return {"", "no user namespace to count the processes in"};
    }
    return {"unshare --user --map-current-user " + limit, ""};
  }
  unsigned uid = 1'500'000'000u + static_cast<unsigned>(getpid());
  while (UidInUse(uid)) uid += 4'194'304u;  // past every pid, so no other test picks it
  UserPrefix user = AsUnprivilegedUser(work, uid);
  if (user.whyNot.empty()) user.command += limit;
  return user;
#endif
}

// Makes a FIFO at path; false where there are none.
inline bool MakeFifo([[maybe_unused]] const std::filesystem::path& path) {
#ifdef _WIN32
  return false;
#else
  return mkfifo(path.c_str(), 0644) == 0;
#endif
}

}  // namespace command
