/*
 * Tests small value helpers: hex text for credential bytes, product type names and the folder name
 * made from customer and show.
 */
#include "vesk_core/core_types.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace {

using namespace vesk::core;

TEST(CredentialBytesTest, HexTextRoundTripsInLowerCase)
{
    const CredentialBytes credential(DataVector{0x00, 0x0f, 0xa5, 0xff});
    EXPECT_EQ(credential.ToHexString(), "000fa5ff");
    EXPECT_EQ(CredentialBytes::FromHex("000FA5ff"), credential);
    EXPECT_TRUE(CredentialBytes::FromHex("").empty());
    EXPECT_EQ(CredentialBytes().ToHexString(), "");
}

TEST(CredentialBytesTest, BadHexIsRefusedWithoutRepeatingTheSecret)
{
    // An odd length, letters that are not hex digits, a space and a prefix. The error text must
    // not contain the input, since it could end up in a log.
    for (const std::string bad : {"abc", "zz12", "12 4", "0x12"}) {
        try {
            CredentialBytes::FromHex(bad);
            ADD_FAILURE() << "accepted " << bad;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()).find(bad), std::string::npos) << e.what();
        }
    }
}

TEST(ProductTypeTest, NamesAndCaseInsensitiveLookup)
{
    const std::pair<ProductType, std::string> named[] = {
        {PRODUCT_TYPE_NONE, "None"}, {PRODUCT_TYPE_ORVELO, "Orvelo"}, {PRODUCT_TYPE_QUENTA, "Quenta"}};
    for (const auto& [type, name] : named) {
        EXPECT_EQ(ProductTypeName(type), name);
        EXPECT_EQ(ProductTypeFromName(name), type);
    }
    EXPECT_EQ(ProductTypeFromName("qUENTA"), PRODUCT_TYPE_QUENTA);
    EXPECT_EQ(ProductTypeFromName("Quenta2"), PRODUCT_TYPE_NONE);
    // A value outside the enum falls back to "None", just as an unknown name does.
    EXPECT_EQ(ProductTypeName(static_cast<ProductType>(7)), "None");
}

TEST(ShowFolderNameTest, CleansEachPartAndJoinsCustomerAndShow)
{
    EXPECT_EQ(ShowFolderName("Acme Theatre", "Into the Woods", "L-42"), "Acme Theatre-Into the Woods");
    // The slash in "../Acme" becomes an underscore, then the leading dots go, which leaves
    // "_Acme". "Show/2." loses its final dot in the same way. The third argument does not appear
    // in the result, and a part with nothing left becomes "_".
    EXPECT_EQ(ShowFolderName("../Acme", "Show/2.", "L"), "_Acme-Show_2");
    EXPECT_EQ(ShowFolderName("", "..", ""), "_-_");
}

} // namespace
