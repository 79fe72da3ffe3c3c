/*
 * Copies the service address and both credentials out of the show settings at construction and
 * uses those copies for its requests, so an existing object does not notice a later change of the
 * file. MakeClient gives each client its own address, while UploadChangelog goes through an
 * address shared by the process.
 */
#include "changelog_versions/web_service_access.h"

#include "networking_http/upload_changelog.h"
#include "networking_http/web_service_settings.h"
#include "settings/show_settings.h"

namespace vesk::qt {

WebServiceAccess::WebServiceAccess(const std::filesystem::path& dataFolder, core::ProductType productType)
    : productType_(productType)
{
    const ShowSettings settings = ShowSettings::Load(dataFolder);
    baseUrl_ = settings.webServiceUrl;
    credential_ = settings.credential;
    editorCredential_ = settings.editorCredential;
}

networking::NetworkApiInterface WebServiceAccess::MakeClient() const
{
    networking::NetworkApiInterface client(baseUrl_);
    client.SetLicenseInfo(credential_, productType_);
    return client;
}

bool WebServiceAccess::UploadChangelog(const std::string& path, int major, int minor) const
{
    // The upload reaches the service at the client library's process-wide address.
    networking::SetDefaultBaseUrl(baseUrl_);
    // This method does not put the earlier default address back after the upload.
    return networking::UploadChangelog(editorCredential_.bytes(), path, major, minor, credential_,
                                       productType_);
}

} // namespace vesk::qt
