#pragma once

// How the change-log operations of the main window reach the web service: the address and the
// credentials of the show settings file, read anew for each operation, and the product type.

#include <filesystem>
#include <optional>
#include <string>

#include "networking_http/network_api_interface.h"
#include "vesk_core/core_types.h"

namespace vesk::qt {

// Why an upload failed, in the user's words, and whether no reply came after the whole file had
// left: the service may then have it all the same.
struct UploadFailure {
    std::string text;
    bool noReplyToWholeBody = false;
};

class WebServiceAccess {
public:
    // Reads the show settings of the data folder; std::runtime_error when the file is unreadable.
    WebServiceAccess(const std::filesystem::path& dataFolder, core::ProductType productType);

    // False when the settings name no web-service address; no request is then worth making.
    bool HasAddress() const;
    // Says that no web service is configured and where its address is set.
    std::string NoAddressText() const;

    // A client with the request credential and the product type set.
    networking::NetworkApiInterface MakeClient() const;
    // Sends the change-log file as that version with the editor credential; nothing on success.
    std::optional<UploadFailure> UploadChangelog(const std::string& path, int major, int minor) const;

private:
    std::filesystem::path settingsFile_;
    std::string baseUrl_;
    core::CredentialBytes credential_;
    core::CredentialBytes editorCredential_;
    core::ProductType productType_;
};

} // namespace vesk::qt
