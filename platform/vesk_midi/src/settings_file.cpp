/*
 * A JSON settings file is read and written with care not to overwrite one that could not be
 * understood. Read returns nothing for a missing file, and for an unreadable or malformed one it
 * also calls Refuse, after which Write does nothing for the life of the object. Callers use
 * ReportDamaged when only some values are bad, and saving then continues.
 */
#include "settings_file.h"

#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <utility>

#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "vesk_core/file_functions.h"

namespace vesk_midi {

SettingsFile::SettingsFile(std::string path)
    : path_(std::move(path))
{
}

std::optional<rapidjson::Document> SettingsFile::Read()
{
    std::error_code missing;
    // The error_code overload does not throw on a file system error, which counts as missing. A
    // missing file is not refused, so a later Write can create it.
    if (!std::filesystem::exists(path_, missing))
        return std::nullopt;
    std::string text;
    try {
        text = vesk::ReadTextFile(path_, vesk::kMaxSettingsFileSize);
    } catch (const vesk::FileReadError& e) {
        Refuse(e.Reason());
        return std::nullopt;
    }
    rapidjson::Document settings;
    settings.Parse(text.data(), text.size());
    if (settings.HasParseError()) {
        Refuse(std::string("not JSON (") + rapidjson::GetParseError_En(settings.GetParseError()) + ")");
        return std::nullopt;
    }
    if (!settings.IsObject()) {
        Refuse("not a JSON object");
        return std::nullopt;
    }
    return settings;
}

void SettingsFile::Write(const rapidjson::Document& settings) const
{
    // Saving now would replace the user's unreadable file with defaults and lose what could still
    // be repaired by hand.
    if (refused_)
        return;
    rapidjson::StringBuffer text;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(text);
    settings.Accept(writer);
    const char* begin = text.GetString();
    vesk::WriteBinaryFileThroughLink(path_, vesk::core::DataVector(begin, begin + text.GetSize()));
}

void SettingsFile::ReportDamaged(const std::string& problem) const
{
    std::cerr << "MIDI settings " << path_ << " ignored in part: " << problem << std::endl;
}

// Nothing resets refused_, so a new SettingsFile is needed before a repaired file can be saved to.
void SettingsFile::Refuse(const std::string& reason)
{
    refused_ = true;
    std::cerr << "MIDI settings " << path_ << ": " << reason
              << "; the defaults are used, and this session's changes are not saved" << std::endl;
}

} // namespace vesk_midi
