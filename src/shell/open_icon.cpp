// SPDX-License-Identifier: MIT
#include "shell/open_icon.h"

#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "dosview/utf8_path.h"
#include "icons/icon_loader.h"
#include "platform/dos/dos.h"
#include "toolkit/program_state.h"

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> iconToOpen;

// The name the file list shows for the file, when it would offer it as an icon.
std::optional<std::string> IconNameIn(const fs::path& folder, const fs::path& hostName) {
  for (const dos::DosEntry& entry : dos::ListDosView(folder)) {
    if (entry.hostName != hostName) continue;
    if (entry.isDirectory || !std::string_view(entry.dosName).ends_with(".ICO")) break;
    return entry.dosName;
  }
  return std::nullopt;
}

void OpenIcon(const fs::path& file) {
  std::error_code error;
  const fs::path full = fs::absolute(file, error);
  if (error || !full.has_filename() || !fs::is_regular_file(full, error)) return;
  const fs::path folder = full.parent_path();
  const std::optional<std::string> name = IconNameIn(folder, full.filename());
  if (!name) return;
  // As after choosing it in the file list: the file's folder is the current one from now on.
  if (TryChDir(Utf8OfPath(folder)) != 0) return;
  SelectedName = *name;
  LoadIcon();
}

}  // namespace

void SetIconToOpen(const fs::path& file) {
  iconToOpen.reset();
  if (!file.empty()) iconToOpen = file;
}

void OpenStartIcon() {
  if (auto file = std::exchange(iconToOpen, std::nullopt)) OpenIcon(*file);
}

void OpenDroppedIcon(const fs::path& file) {
  OpenIcon(file);
}
