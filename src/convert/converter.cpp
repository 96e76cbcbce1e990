// SPDX-License-Identifier: MIT
#include "convert/converter.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <optional>
#include <string_view>
#include <system_error>

#include "convert/file_source.h"
#include "convert/host_files.h"
#include "convert/icon_conversion.h"
#include "convert/icon_inputs.h"
#include "convert/path_names.h"
#include "convert/saved_picture_conversion.h"
#include "convert/shown_name.h"
#include "dosview/dos_view.h"
#include "dosview/utf8_path.h"

namespace fs = std::filesystem;

namespace {

// A DOS name of an icon: a base and ".ICO", in capitals as the view gives them.
bool IsIconDosName(const std::string& dosName) {
  return dosName.size() > 4 && dosName.compare(dosName.size() - 4, 4, ".ICO") == 0;
}

bool SameLetters(std::string_view name, std::string_view lowerCase) {
  return name.size() == lowerCase.size() &&
         std::equal(name.begin(), name.end(), lowerCase.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

// The program's own files by their extension, in any case; nothing for other names.
std::optional<InputKind> SavedPictureKind(const fs::path& fileName) {
  const std::string extension = Utf8OfPath(fileName.extension());
  if (SameLetters(extension, ".64p")) return InputKind::ImageBlock;
  if (SameLetters(extension, ".bmp")) return InputKind::Bitmap;
  return std::nullopt;
}

// x_NAME.64P gives NAME; a name without the x_ is taken whole.
std::string SavedPictureBaseName(const fs::path& fileName) {
  std::string stem = Utf8OfPath(fileName.stem());
  if (stem.size() >= 2 && SameLetters(std::string_view(stem).substr(0, 2), "x_")) {
    stem.erase(0, 2);
  }
  return stem;
}

// A file named neither .ico, .64p nor .bmp is what its first bytes say: the image block's
// header of a 64 x 64 block, a bitmap's "BM", or else an icon.
InputKind KindByContent(FileSource& file) {
  std::array<std::uint8_t, 4> head{};
  if (file.Size() < head.size() || !file.Read(0, head)) return InputKind::Icon;
  if (head == std::array<std::uint8_t, 4>{0x3F, 0x00, 0x3F, 0x00}) return InputKind::ImageBlock;
  if (head[0] == 'B' && head[1] == 'M') return InputKind::Bitmap;
  return InputKind::Icon;
}

std::string ByContentNote(InputKind kind) {
  switch (kind) {
    case InputKind::ImageBlock:
      return "an image block, though its name does not end in .64p";
    case InputKind::Bitmap:
      return "a bitmap, though its name does not end in .bmp";
    case InputKind::Icon:
      break;
  }
  return "an icon, though its name does not end in .ico";
}

std::string Capitals(std::string name) {
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

// The picture of a file is no more public than the file: the outputs' group and others get
// nothing (before the umask) where the input grants them no reading.
unsigned OutputMode(unsigned input) {
  unsigned mode = 0666;
  if ((input & file_mode::GroupRead) == 0) mode &= ~0060u;
  if ((input & file_mode::OthersRead) == 0) mode &= ~0006u;
  return mode;
}

}  // namespace

PlannedIcon NamePlanner::Plan(std::string input) {
  PlannedIcon planned{};
  // The folder as given: no current directory is needed for an absolute path, and none is
  // looked up per input.
  const std::string folderPath = FolderOf(input);
  const std::string fileName = input.substr(NameStart(input));
  planned.input = std::move(input);
  const auto byHostName = [](const dos::detail::ViewEntry& a, const dos::detail::ViewEntry& b) {
    return a.hostName < b.hostName;
  };
  if (!listed_ || folderPath != folder_) {
    // The entry types the listing gives do: no size is wanted here.
    dos::detail::ReadDosView(PathFromUtf8(folderPath), view_, nullptr, std::nullopt, false);
    std::sort(view_.begin(), view_.end(), byHostName);
    view_.shrink_to_fit();  // kept while the folder's files are planned
    folder_ = folderPath;
    listed_ = true;
  }
  const dos::detail::ViewEntry wanted{{}, fileName};
  const auto listed = std::lower_bound(view_.begin(), view_.end(), wanted, byHostName);
  if (listed == view_.end() || listed->hostName != fileName) {
    if (fileName.starts_with(".")) {
      planned.error = "a hidden file, which korvantis does not list";
      return planned;
    }
    // A folder that can be entered but not read hides every name in it: say so, with why.
    std::error_code ec;
    const fs::directory_iterator probe(PathFromUtf8(folderPath), ec);
    planned.error = ec ? "cannot read its folder: " + ErrorWords(ErrnoOf(ec))
                       : "korvantis cannot list it in its folder";
    return planned;
  }
  const std::string& dosName = listed->dosName;  // as the program lists it: MYFAVO~1.ICO
  // The outputs of an icon are named after its DOS name, an alias of a long name among others.
  const bool alias = dosName != Capitals(fileName);
  if (IsIconDosName(dosName)) {
    planned.baseName = dosName.substr(0, dosName.size() - 4);
    planned.alias = alias;
  } else if (const auto kind = SavedPictureKind(PathFromUtf8(fileName))) {
    planned.kind = *kind;
    planned.baseName = SavedPictureBaseName(PathFromUtf8(fileName));
    if (planned.baseName.empty()) {
      planned.error = "its name holds no NAME to give x_NAME";
      return planned;
    }
  } else {
    // A file named on its own is looked at whatever its name, as other icon tools do; its
    // outputs are named like those of NAME.ICO.
    planned.byContent = true;
    planned.baseName = dosName.substr(0, dosName.find('.'));
    planned.alias = alias;
  }
  const auto [owner, taken] = owners_.try_emplace(planned.baseName, planned.input);
  if (!taken) {
    planned.error = "would overwrite " + ShownName("x_" + planned.baseName) + " written for " +
                    ShownName(owner->second);
  }
  return planned;
}

ConvertResult ConvertPlannedIcon(const PlannedIcon& icon, const ConvertOptions& options,
                                 const OutputFolder& out) {
  ConvertResult result;
  if (!icon.error.empty()) {
    result.error = icon.error;
    return result;
  }
  // Never waits on a FIFO or a device that took the file's place since it was listed, nor
  // follows a link that took it inside a folder.
  int error = 0;
  const HostFile in = OpenToRead(icon.input, icon.inFolder, error);
  if (!in.IsOpen()) {
    result.error = error == ELOOP && icon.inFolder ? "a link, which is not followed inside folders"
                                                   : "cannot read: " + ErrorWords(error);
    return result;
  }
  FileFacts info;
  if ((error = FactsOfFile(in, info)) != 0) {
    result.error = "cannot read: " + ErrorWords(error);
    return result;
  }
  if (const std::string why = NotAFile(info.mode); !why.empty()) {
    result.error = why;
    return result;
  }
  FileSource file(in.Native(), info.size);
  // --lenient reads what is not quite an icon; a file not named like one must be one.
  ConvertOptions iconOptions = options;
  if (icon.byContent) iconOptions.lenient = false;
  const InputKind kind = icon.byContent ? KindByContent(file) : icon.kind;
  const ConvertedIcon converted = kind == InputKind::Icon
                                      ? ConvertIcon(file, iconOptions)
                                      : ConvertSavedPicture(file, kind, options);
  if (converted.outcome == IconRead::Outcome::ReadFailed) {
    result.error = "cannot read: " + file.Failure();
    return result;
  }
  if (converted.outcome == IconRead::Outcome::Refused) {
    result.error = converted.refusal;
    return result;
  }
  result.warning = converted.warning;
  if (options.nameImages) result.chosen = converted.chosen;
  if (icon.byContent) result.note = ByContentNote(kind);

  const unsigned mode = OutputMode(info.mode);
  const std::string inputName = icon.input.substr(NameStart(icon.input));
  const std::vector<std::string> names = OutputNames(icon.baseName, options);
  for (std::size_t k = 0; k < names.size() && result.error.empty(); ++k) {
    const std::string& name = names[k];
    // Known by the extension OutputNames gave it.
    std::span<const std::uint8_t> bytes = converted.png;
    if (name.ends_with(".bmp")) bytes = converted.bitmap;
    if (name.ends_with(".64P")) bytes = converted.imageBlock;
    // A file read back is never written over, whatever it would be turned into.
    if (out.Holds(name, info)) {
      if (!result.note.empty()) result.note += "; ";
      result.note += ShownName(name) + " is the file read: left as it is";
      continue;
    }
    // A re-run over a converted collection only reads: what is already right stays untouched.
    if (!options.force && out.AlreadyHolds(name, bytes, mode)) {
      ++result.filesUnchanged;
      result.unchanged |= static_cast<std::uint8_t>(1u << k);
      // The same picture, whichever icon an earlier run wrote it for: it is this one's now.
      out.Remember(name, icon.alias ? inputName : std::string(), mode);
      continue;
    }
    // An alias can name another icon than in an earlier run, when the folder's names changed.
    const std::string before = out.WrittenFor(name);
    if (!before.empty() && before != inputName) {
      result.replaced.push_back(ShownName(name) + ", written for " + ShownName(before) +
                                " by an earlier run");
    }
    const std::string why = out.Write(name, bytes, mode);
    if (why.empty()) {
      ++result.filesWritten;
      out.Remember(name, icon.alias ? inputName : std::string(), mode);
    } else {
      result.error = "cannot write " + ShownName(name) + ": " + why;
    }
  }
  return result;
}

std::vector<std::string> OutputNames(const std::string& baseName, const ConvertOptions& options) {
  std::vector<std::string> names;
  if (options.writeBitmap) names.push_back("x_" + baseName + ".bmp");
  if (options.writeImageBlock) names.push_back("x_" + baseName + ".64P");
  if (options.writePng) names.push_back("x_" + baseName + ".png");
  return names;
}
