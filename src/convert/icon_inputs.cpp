// SPDX-License-Identifier: MIT
#include "convert/icon_inputs.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool EndsInIco(const fs::path& path) {
  const std::string name = path.filename().string();
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".ico";
}

void AddFolder(const fs::path& folder, bool recursive, std::vector<fs::path>& out) {
  std::vector<fs::path> found;
  std::error_code ec;
  const auto take = [&](const fs::directory_entry& entry) {
    std::error_code statEc;
    if (entry.is_regular_file(statEc) && EndsInIco(entry.path())) found.push_back(entry.path());
  };
  if (recursive) {
    for (fs::recursive_directory_iterator
             it(folder, fs::directory_options::skip_permission_denied, ec),
         end;
         !ec && it != end; it.increment(ec)) {
      take(*it);
    }
  } else {
    for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
      take(*it);
    }
  }
  std::sort(found.begin(), found.end());
  out.insert(out.end(), found.begin(), found.end());
}

}  // namespace

std::vector<fs::path> CollectIconInputs(const std::vector<fs::path>& paths, bool recursive,
                                        std::ostream& err, int& failures) {
  std::vector<fs::path> inputs;
  for (const fs::path& path : paths) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
      AddFolder(path, recursive, inputs);
    } else if (fs::exists(path, ec)) {
      inputs.push_back(path);
    } else {
      err << "korvantis-convert: " << path.string() << ": no such file or folder\n";
      ++failures;
    }
  }
  return inputs;
}
