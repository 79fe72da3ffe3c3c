/*
 * Takes the service address and two credentials from the show settings once, in the constructor,
 * and passes them to the networking library. An instance keeps what it read, so later edits of the
 * settings file reach only instances made afterwards. MakeClient gives the address to the client
 * it returns, whereas UploadChangelog sets the process-wide one before it sends.
 */
#include "changelog_versions/web_service_access.h"

#include "networking_http/upload_changelog.h"
#include "networking_http/web_service_settings.h"
#include "settings/show_settings.h"

namespace vesk::qt {

// The file path is kept beside the settings' values so that NoAddressText can name the file to
// edit.
WebServiceAccess::WebServiceAccess(const std::filesystem::path& dataFolder, core::ProductType productType)
    : settingsFile_(ShowSettings::FilePath(dataFolder))
    , productType_(productType)
{
    const ShowSettings settings = ShowSettings::Load(dataFolder);
    baseUrl_ = settings.webServiceUrl;
    credential_ = settings.credential;
    editorCredential_ = settings.editorCredential;
}

bool WebServiceAccess::HasAddress() const
{
    return !baseUrl_.empty();
}

std::string WebServiceAccess::NoAddressText() const
{
    return "No web service is configured. Set its address, \"webServiceUrl\", in the show settings file " +
           settingsFile_.string() + ".";
}

networking::NetworkApiInterface WebServiceAccess::MakeClient() const
{
    networking::NetworkApiInterface client(baseUrl_);
    client.SetLicenseInfo(credential_, productType_);
    return client;
}

std::optional<UploadFailure> WebServiceAccess::UploadChangelog(const std::string& path, int major,
                                                               int minor) const
{
    // The upload reaches the service at the client library's process-wide address.
    networking::SetDefaultBaseUrl(baseUrl_);
    UploadFailure failure;
    // The result is the reverse of the networking call's bool: a returned value means failure, an
    // empty optional success.
    if (networking::UploadChangelog(editorCredential_.bytes(), path, major, minor, credential_, productType_,
                                    &failure.text, &failure.noReplyToWholeBody))
        return std::nullopt;
    return failure;
}

} // namespace vesk::qt
