#pragma once

// The show the program serves and how it reaches the web service, read from the JSON file
// "show_settings.vesk" in the data folder (format in docs/show-settings.md). The program never
// writes the file and never prints a credential.

#include <filesystem>
#include <optional>
#include <string>

#include "vesk_core/core_types.h"

namespace vesk {

struct ShowSettings {
    static constexpr const char* kFileName = "show_settings.vesk";

    // The name of the show's folder inside the data folder; empty when not set.
    std::string showFolder;
    // The web service's request credential for the show; empty when not set.
    core::CredentialBytes credential;
    core::CredentialBytes editorCredential;
    // The web service's base address; empty when not set.
    std::string webServiceUrl;

    // The settings file of the data folder. A missing file gives empty settings; a file that
    // cannot be read or holds no JSON object throws std::runtime_error naming the file. A member
    // of the wrong type, or a credential that is not hex, is skipped with one line on standard
    // error.
    static ShowSettings Load(const std::filesystem::path& dataFolder);
    static std::filesystem::path FilePath(const std::filesystem::path& dataFolder);

    // The show folder inside the data folder; nothing when none is set or the name would leave
    // the data folder.
    std::optional<std::filesystem::path> ShowFolderPath(const std::filesystem::path& dataFolder) const;
};

} // namespace vesk
