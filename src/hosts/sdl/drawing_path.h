// SPDX-License-Identifier: MIT
// The two ways the desktop window can show the screen, and the rules for choosing one.
//
// The accelerated renderer is cheap on a real graphics processor, but where there is none SDL
// picks a software OpenGL (Mesa's llvmpipe and its kin), which costs tens of milliseconds of
// CPU and a hundred megabytes for each present. There the window's own surface is far cheaper:
// the picture is scaled into it by whole factors and only the changed part is sent.
#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>

namespace drawing_path {

enum class Path { Surface, Accelerated };

// The window host's own setting, KORVANTIS_RENDER: "surface" or "accelerated" forces that path;
// unset, empty, "auto" or anything else leaves the choice to the host.
inline std::optional<Path> Forced(const char* setting) {
  if (setting == nullptr) return std::nullopt;
  const std::string_view value = setting;
  if (value == "surface") return Path::Surface;
  if (value == "accelerated") return Path::Accelerated;
  return std::nullopt;
}

// Whether a renderer's name (SDL's renderer name, or the OpenGL renderer string) is that of an
// implementation that draws with the CPU.
inline bool IsSoftwareRenderer(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  constexpr std::array<std::string_view, 7> softwareNames{"llvmpipe",
                                                          "softpipe",
                                                          "swrast",
                                                          "software",
                                                          "swiftshader",
                                                          "lavapipe",
                                                          "microsoft basic render"};
  return std::any_of(softwareNames.begin(), softwareNames.end(),
                     [&](std::string_view soft) { return lower.find(soft) != std::string::npos; });
}

}  // namespace drawing_path
