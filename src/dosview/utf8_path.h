// SPDX-License-Identifier: MIT
// Host paths to and from the UTF-8 names the program and the converter carry. On Linux a path
// holds the name's bytes as they are; on Windows it holds UTF-16, and a path made from a plain
// std::string would take the bytes in the ANSI code page, so café.ico or 日本.ico would name
// another file. Every host path made from a name goes through here.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string Utf8OfPath(const std::filesystem::path& path);
