/*
 * Reads a change log file and sends it under a two-part version number, reporting failure by
 * returning false and filling optional out-parameters. The version is checked first, then the file
 * is read, and only then is a client created, so neither a bad version nor an unreadable file
 * leads to a request.
 */
#include "networking_http/upload_changelog.h"

#include "networking_http/failed_request_text.h"
#include "networking_http/network_api_interface.h"
#include "vesk_core/file_functions.h"

#include <iostream>
#include <stdexcept>

namespace vesk::networking {

namespace {
bool fitsEightBits(int number)
{
    return number >= 0 && number <= 255;
}
} // namespace

bool UploadChangelog(vesk::core::DataVector editorCredential, const std::string& path, int major, int minor,
                     const vesk::core::CredentialBytes& credential, vesk::core::ProductType productType,
                     std::string* failure, bool* noReplyToWholeBody)
{
    // Returns false so that a failing branch can store its text and leave in one statement;
    // `failure` keeps its old content on success.
    const auto fail = [failure](const std::string& text) {
        if (failure != nullptr)
            *failure = text;
        return false;
    };
    if (noReplyToWholeBody != nullptr)
        *noReplyToWholeBody = false;
    // Without this check the narrowing casts below would wrap silently: 256 would be sent as 0.
    if (!fitsEightBits(major) || !fitsEightBits(minor)) {
        const std::string text = "Change log version " + std::to_string(major) + "." + std::to_string(minor) +
                                 " cannot be shared: the service takes 0 to 255.";
        std::cout << text << std::endl;
        return fail(text);
    }
    vesk::core::DataVector bytes;
    try {
        bytes = vesk::ReadBinaryFile(path);
    } catch (const std::runtime_error& error) {
        std::cout << error.what() << std::endl;
        return fail(error.what());
    }

    NetworkApiInterface client;
    client.SetLicenseInfo(credential, vesk::core::CredentialBytes(editorCredential), productType);
    const auto result =
        client.SendChangelogByVersion(bytes, static_cast<uint8_t>(major), static_cast<uint8_t>(minor));
    if (result.code == NetworkApiInterface::API_SUCCESS)
        return true;
    std::cout << "result.code = " << result.code << "\n"
              << "result.message = " << result.GetDisplayMessage() << std::endl;
    // True only for code 0 with the body fully sent; a nonzero code leaves it false.
    if (noReplyToWholeBody != nullptr)
        *noReplyToWholeBody = result.code == 0 && result.wholeBodySent;
    return fail(FailedRequestText(result));
}

} // namespace vesk::networking
