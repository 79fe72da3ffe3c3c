#include "launcher/server_file_check.h"

#include <exception>
#include <iostream>

#include "networking_http/network_api_interface.h"
#include "networking_http/path_inside_folder.h"
#include "settings/show_settings.h"

namespace vesk::qt {

namespace {

void ReportFailure(const std::string& message)
{
    std::cerr << "Getting file list failed: " << message << std::endl;
}

// The entries whose path names a file inside the show folder.
DownloadPlan InsideFolder(const DownloadPlan& plan, const std::string& showFolder)
{
    DownloadPlan inside;
    for (const DownloadPlanEntry& entry : plan.entries) {
        if (networking::PathInsideFolder(showFolder, entry.path))
            inside.entries.push_back(entry);
        else
            std::cerr << "A listed " << entry.file_type << " file lies outside the show folder; it is skipped"
                      << std::endl;
    }
    return inside;
}

} // namespace

DownloadPlan CheckServerFiles(const ShowSettings& settings, core::ProductType productType,
                              const std::string& showFolder)
{
    if (settings.webServiceUrl.empty()) {
        ReportFailure("No web-service address is set.");
        return {};
    }
    if (settings.credential.empty()) {
        ReportFailure("No request credential is set.");
        return {};
    }

    networking::NetworkApiInterface client(settings.webServiceUrl);
    client.SetLicenseInfo(settings.credential, productType);
    const auto result = client.GetAllShowFiles();
    if (result.code != networking::NetworkApiInterface::API_SUCCESS) {
        const std::string message = result.GetDisplayMessage();
        ReportFailure(message.empty() ? "No error message. Possible network failure." : message);
    }
    if (!result.payload)
        return {};

    try {
        return ValidateDownloadPlan(InsideFolder(GetDownloadPlan(*result.payload), showFolder), showFolder);
    } catch (const std::exception& e) {
        ReportFailure(e.what());
        return {};
    }
}

} // namespace vesk::qt
