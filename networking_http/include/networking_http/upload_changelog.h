#pragma once

#include "vesk_core/core_types.h"

#include <string>

namespace vesk::networking {

// Sends a change-log file to the service as version major.minor. Returns false without a request
// when the file cannot be read or a version number does not fit the service's 8 bits. On failure,
// `failure` (when given) receives why, in the user's words, and `noReplyToWholeBody` (when given)
// whether no reply came after the whole file had left: the service may have it all the same.
bool UploadChangelog(vesk::core::DataVector editorCredential, const std::string& path, int major, int minor,
                     const vesk::core::CredentialBytes& credential, vesk::core::ProductType productType,
                     std::string* failure = nullptr, bool* noReplyToWholeBody = nullptr);

} // namespace vesk::networking
