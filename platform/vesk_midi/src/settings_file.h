#pragma once

#include <optional>
#include <string>

#include <rapidjson/document.h>

namespace vesk_midi {

// A settings file, read once and then written whole on every change. A file that is there but
// cannot be used as a whole (not a regular file, too large, unreadable, not a JSON object) is
// refused: its owner keeps the defaults and the file stays as it is for the whole run.
class SettingsFile {
public:
    explicit SettingsFile(std::string path);

    // The stored JSON object. Nothing when the file is missing; nothing after one line on standard
    // error when it is refused.
    std::optional<rapidjson::Document> Read();

    // Writes the document through a temporary file renamed over the target, which keeps its
    // permissions; a link at the path is written through to the file it names. std::runtime_error
    // on failure. Nothing for a refused file.
    void Write(const rapidjson::Document& settings) const;

    // One line on standard error about a file read only in part.
    void ReportDamaged(const std::string& problem) const;

private:
    void Refuse(const std::string& reason);

    const std::string path_;
    bool refused_ = false;
};

} // namespace vesk_midi
