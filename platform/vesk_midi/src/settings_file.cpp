#include "settings_file.h"

#include <filesystem>
#include <iostream>
#include <stdexcept>

#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "vesk_core/file_functions.h"

namespace vesk_midi {

std::optional<rapidjson::Document> ReadSettingsObject(const std::string& path)
{
    std::error_code missing;
    if (!std::filesystem::exists(path, missing))
        return std::nullopt;
    try {
        const std::string text = vesk::ReadTextFile(path, vesk::kMaxSettingsFileSize);
        rapidjson::Document settings;
        settings.Parse(text.data(), text.size());
        if (settings.HasParseError()) {
            ReportDamagedSettings(path, rapidjson::GetParseError_En(settings.GetParseError()));
            return std::nullopt;
        }
        if (!settings.IsObject()) {
            ReportDamagedSettings(path, "not a JSON object");
            return std::nullopt;
        }
        return settings;
    } catch (const std::exception& e) {
        ReportDamagedSettings(path, e.what());
        return std::nullopt;
    }
}

void WriteSettingsObject(const std::string& path, const rapidjson::Document& settings)
{
    rapidjson::StringBuffer text;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(text);
    settings.Accept(writer);
    const char* begin = text.GetString();
    vesk::WriteBinaryFile(path, vesk::core::DataVector(begin, begin + text.GetSize()));
}

void ReportDamagedSettings(const std::string& path, const std::string& problem)
{
    std::cerr << "MIDI settings " << path << " ignored in part or whole: " << problem << std::endl;
}

} // namespace vesk_midi
