// SPDX-License-Identifier: MIT
// A fresh folder under the system's temporary directory, removed with everything in it when
// the object goes: for scratch copies, demo folders and tests.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

class TempFolder {
 public:
  // PREFIX-XXXXXX with six random letters and digits, made only if no such name is there yet
  // (create_directory makes it or fails, as mkdtemp does), for the owner alone, on Linux and
  // Windows alike.
  explicit TempFolder(std::string_view prefix) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path parent = fs::temp_directory_path(error);
    if (error) return;
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<int> pick(0, sizeof letters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string name = std::string(prefix) + "-";
      for (int i = 0; i < 6; ++i) name += letters[pick(random)];
      const fs::path folder = parent / name;
      if (fs::create_directory(folder, error)) {
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
        path_ = fs::canonical(folder, error);
        return;
      }
      if (error && error != std::errc::file_exists) return;
    }
  }
  ~TempFolder() {
    if (path_.empty()) return;
    // What was left read-only inside is made removable first.
    std::error_code error;
    namespace fs = std::filesystem;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, error);
    for (auto it = fs::recursive_directory_iterator(
             path_, fs::directory_options::skip_permission_denied, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
      if (it->is_symlink(error)) continue;
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
    }
    fs::remove_all(path_, error);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // Empty when no folder could be made.
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};
