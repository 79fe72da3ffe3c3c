#pragma once

#include <optional>
#include <string>

#include <rapidjson/document.h>

namespace vesk_midi {

// The JSON object stored in a settings file. Nothing when the file is missing, and nothing after
// one line on standard error when it cannot be read or holds no JSON object.
std::optional<rapidjson::Document> ReadSettingsObject(const std::string& path);

// Writes the document through a temporary file renamed over the target; std::runtime_error on
// failure.
void WriteSettingsObject(const std::string& path, const rapidjson::Document& settings);

// One line on standard error about a settings file that is read only in part.
void ReportDamagedSettings(const std::string& path, const std::string& problem);

} // namespace vesk_midi
