#include "vesk_core/core_types.h"
#include "vesk_core/file_functions.h"

namespace vesk::core {

// The licence does not take part in the folder name.
std::string ShowFolderName(const std::string& customerName, const std::string& showName,
                           const std::string& /*licenseId*/)
{
    return ForceAllowed(customerName) + "-" + ForceAllowed(showName);
}

} // namespace vesk::core
