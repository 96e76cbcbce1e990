// SPDX-License-Identifier: MIT
#include "convert/converter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "convert/icon_check.h"
#include "convert/palette_remap.h"
#include "export/bitmap_writer.h"
#include "export/image_block_writer.h"
#include "icons/icon_loader.h"
#include "icons/rotate_mirror.h"
#include "platform/dos/dos.h"
#include "platform/graph/graph.h"
#include "platform/machine.h"
#include "platform/runtime.h"
#include "platform/temp_folder.h"
#include "toolkit/program_state.h"

namespace fs = std::filesystem;

namespace {

std::string Reason(int code) {
  switch (code) {
    case FileNotFound:
      return "file not found";
    case PathNotFound:
      return "path not found";
    case AccessDenied:
      return "access denied";
    case 100:
      return "read error";
    case DiskWriteError:
      return "write error (disk full?)";
    case HeapOverflow:
      return "out of memory";
    default:
      return "run-time error " + std::to_string(code);
  }
}

bool EndsInIco(const std::string& dosName) {
  return dosName.size() > 4 && dosName.compare(dosName.size() - 4, 4, ".ICO") == 0;
}

}  // namespace

Converter::Converter(ConvertOptions options) : options_(std::move(options)) {
  startDirectory_ = fs::current_path();
  std::error_code ec;
  outDir_ = fs::absolute(options_.outDir, ec);
  machine::Attach(host_);
  machine::SetPacing(false);
  dos::SetDurableWrites(false);
  runtime::ResetHeap();
  int driver = VGA;
  int mode = VGAHi;
  InitGraph(driver, mode, "");
}

Converter::~Converter() {
  // The files were written without a sync each; one sync of their file system makes them all
  // durable.
  if (const int fd = open(outDir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
    syncfs(fd);
    close(fd);
  }
  dos::SetDurableWrites(true);
  std::error_code ec;
  fs::current_path(startDirectory_, ec);
  machine::Detach();
}

PlannedIcon NamePlanner::Plan(const fs::path& input) {
  PlannedIcon planned{input, {}, {}};
  std::error_code ec;
  const fs::path path = fs::absolute(input, ec);
  auto [folder, fresh] = dosNames_.try_emplace(path.parent_path());
  if (fresh) {
    for (const dos::DosEntry& entry : dos::ListDosView(path.parent_path())) {
      folder->second.emplace(entry.hostName, entry.dosName);
    }
  }
  // A name the DOS view does not list (a hidden file, say) is checked when it is read.
  const auto listed = folder->second.find(path.filename());
  if (listed == folder->second.end()) return planned;
  planned.dosName = listed->second;
  if (!EndsInIco(planned.dosName)) {
    planned.error = "its name does not end in .ico";
    return planned;
  }
  const std::string baseName = planned.dosName.substr(0, planned.dosName.size() - 4);
  const auto [owner, taken] = owners_.try_emplace(baseName, input);
  if (!taken) {
    planned.error = "would overwrite x_" + baseName + " written for " + owner->second.string();
  }
  return planned;
}

ConvertResult Converter::Convert(const fs::path& icon) {
  return Convert(planner_.Plan(icon));
}

ConvertResult Converter::Convert(const PlannedIcon& icon) {
  ConvertResult result;
  std::error_code ec;
  const fs::path path = fs::absolute(icon.input, ec);
  std::ifstream in(path, std::ios::binary);
  if (!in || fs::is_directory(path, ec)) {
    result.error = std::string("cannot read: ") +
                   (fs::is_directory(path, ec) ? "a folder" : std::strerror(errno));
    return result;
  }
  if (!icon.error.empty()) {
    result.error = icon.error;
    return result;
  }
  if (icon.dosName.empty()) {
    result.error = "its name does not end in .ico";
    return result;
  }
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
  result.warning = IconWarning(bytes);
  const std::string& dosName = icon.dosName;
  const std::string baseName = dosName.substr(0, dosName.size() - 4);

  if (options_.remap) {
    RemapToScreenColours(bytes);
    const TempFolder scratch("korvantis-convert");  // a private folder for the remapped copy
    std::ofstream copy(scratch.path() / dosName, std::ios::binary | std::ios::trunc);
    copy.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    copy.close();
    if (scratch.path().empty() || !copy) {
      result.error = "cannot make a remapped copy";
      return result;
    }
    result.error = LoadAndWrite(scratch.path(), dosName, baseName);
  } else {
    result.error = LoadAndWrite(path.parent_path(), dosName, baseName);
  }
  return result;
}

std::string Converter::LoadAndWrite(const fs::path& loadDir, const std::string& dosName,
                                    const std::string& baseName) {
  std::string error;
  bool writing = false;
  try {
    if (TryChDir(loadDir.string()) != 0) {
      error = "cannot enter its folder";
    } else {
      SelectedName = dosName;
      if (const int code = LoadIcon(); code != 0) {
        error = "cannot read: " + Reason(code);
      } else {
        for (int turn = 0; turn < options_.quarterTurns % 4; ++turn) RotateIcon();
        if (options_.mirror) MirrorIcon();
        writing = true;
        StartDirectory = outDir_.string();
        if (options_.writeBitmap) WriteBitmap(baseName);
        if (options_.writeImageBlock) WriteImageBlock(baseName);
      }
    }
  } catch (const ProgramExit& exit) {
    error = std::string(writing ? "cannot write to " + outDir_.string() : "cannot read") + ": " +
            Reason(exit.code);
  }
  std::error_code ec;
  fs::current_path(startDirectory_, ec);
  return error;
}
