#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vesk::core {

using DataVector = std::vector<uint8_t>;

// Secret bytes of a login. Deliberately has no stream output: only the hex text travels in requests.
class CredentialBytes {
public:
    CredentialBytes() = default;
    explicit CredentialBytes(const DataVector& bytes);

    // Two hex digits per byte, either case; throws std::invalid_argument on anything else.
    static CredentialBytes FromHex(const std::string& hex);

    bool empty() const;
    const DataVector& bytes() const;
    // Lower-case, two digits per byte, no separators.
    std::string ToHexString() const;

    bool operator==(const CredentialBytes& other) const = default;

private:
    DataVector bytes_;
};

enum ProductType : int32_t {
    PRODUCT_TYPE_NONE = 0,
    PRODUCT_TYPE_ORVELO = 1,
    PRODUCT_TYPE_QUENTA = 2,
};

// "None", "Orvelo", "Quenta"; any other value gives "None".
std::string ProductTypeName(ProductType type);
// Case-insensitive; unknown text gives PRODUCT_TYPE_NONE.
ProductType ProductTypeFromName(const std::string& name);

// Folder name of an installed show: cleaned customer, "-", cleaned show name.
std::string ShowFolderName(const std::string& customerName, const std::string& showName,
                           const std::string& licenseId);

} // namespace vesk::core
