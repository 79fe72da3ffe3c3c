#pragma once

// How the change-log operations of the main window reach the web service: the address and the
// credentials of the show settings file, read anew for each operation, and the product type.

#include <filesystem>
#include <string>

#include "networking_http/network_api_interface.h"
#include "vesk_core/core_types.h"

namespace vesk::qt {

class WebServiceAccess {
public:
    // Reads the show settings of the data folder; std::runtime_error when the file is unreadable.
    WebServiceAccess(const std::filesystem::path& dataFolder, core::ProductType productType);

    // A client with the request credential and the product type set.
    networking::NetworkApiInterface MakeClient() const;
    // Sends the change-log file as that version with the editor credential; true on success.
    bool UploadChangelog(const std::string& path, int major, int minor) const;

private:
    std::string baseUrl_;
    core::CredentialBytes credential_;
    core::CredentialBytes editorCredential_;
    core::ProductType productType_;
};

} // namespace vesk::qt
