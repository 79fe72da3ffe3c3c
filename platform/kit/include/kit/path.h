#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kit::path {

// Joins with "/": a part that already ends in "/" gets no second one; empty parts are skipped.
std::string Join(const std::string& a, const std::string& b);
std::string Join(const std::vector<std::string>& parts);

// Extension of the last component with its dot ("x.logdata" -> ".logdata"); "" when none.
// A leading dot alone is no extension (".hidden" -> "").
std::string extension(const std::string& path);

// Last path component; "" for a path ending in "/".
std::string basename(const std::string& path);

// basename without its extension.
std::string basename_no_ext(const std::string& path);

// (folder, file name) split at the last "/"; ("", path) when there is none.
std::pair<std::string, std::string> split(const std::string& path);

// (stem, extension) of a name, the extension as extension() gives it.
std::pair<std::string, std::string> splitext(const std::string& name);

} // namespace kit::path
