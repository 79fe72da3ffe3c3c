/*
 * Pins the OSC wire format in both directions: command lines go through EncodeOscCommand() to
 * bytes, and datagrams go through DecodeOscMessage() to an address, typed arguments and a count of
 * consumed bytes. The tests are tables of hex words, four bytes to a word, so padding can be
 * checked by eye. Malformed input is expected to end in a std::runtime_error with an exact text. A
 * round trip then joins the two halves, and the last test fixes which argument types convert into
 * which.
 */
#include "OscTestSupport.h"

#include "vesk_osc/OscDecoder.h"
#include "vesk_osc/OscEncoder.h"
#include "vesk_osc/OscParam.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace vesk::osc {
namespace {

using test::Hex;

// "<tag>:<text>" per argument, separated by spaces.
std::string Describe(const OscMessage& message)
{
    std::string text;
    for (const auto& argument : message.arguments) {
        // Indexed by the numeric value of OscParamType, so the order of the letters must follow
        // the enum: an int32 of 1000 comes out as "i:1000". Reordering the enum or adding a type
        // means changing this string too.
        static const char tags[] = "?ifsb";
        // The separator depends on the text built so far, so there is no leading space, and a
        // message without arguments gives "".
        text += text.empty() ? "" : " ";
        text += tags[static_cast<int>(argument->type)];
        text += ":" + argument->toString();
    }
    return text;
}

// Decodes from a buffer of exactly the datagram's size, so a sanitizer sees any read past it.
OscMessage Decode(const QByteArray& datagram, std::size_t& consumed)
{
    // An empty datagram gives an empty vector, whose data() may be null, so the decoder has to
    // check the size before it reads.
    const std::vector<char> exact(datagram.begin(), datagram.end());
    return DecodeOscMessage(exact.data(), exact.size(), consumed);
}

struct EncodeCase {
    const char* command;
    const char* bytes;
};

TEST(OscEncoder, EncodesCommandLines)
{
    // Strings are NUL-terminated and then padded to four bytes, so "/abc" needs a whole extra word
    // of zeros while "/x" fits in one. The rows also fix how an argument gets its type: 3000000000
    // does not fit an int32 and becomes a float, "1,5" is no number and stays a string, and quotes
    // join text, so ab"c d" is the single string "abc d". An unclosed quote runs to the end of the
    // line. Padding counts UTF-8 bytes, not characters.
    const EncodeCase cases[] = {
        {"", ""},
        {"/a 1", "2f610000 2c690000 00000001"},
        // No arguments still carries the "," type-tag string.
        {"/abc", "2f616263 00000000 2c000000"},
        {"/x", "2f780000 2c000000"},
        {"/vesk/volume -6", "2f7665736b2f766f6c756d65 00000000 2c690000 fffffffa"},
        {"/x \"a b\" 2.5 abc 7", "2f780000 2c736673 69000000 61206200 40200000 61626300 00000007"},
        {"/x    1   2 ", "2f780000 2c696900 00000001 00000002"},
        {"/x \"\"", "2f780000 2c730000 00000000"},
        {"/x \"a b", "2f780000 2c730000 61206200"},
        {"/x ab\"c d\"", "2f780000 2c730000 61626320 64000000"},
        {"/x \"  \"", "2f780000 2c730000 20200000"},
        {"/x 3000000000", "2f780000 2c660000 4f32d05e"},
        {"/x 1e3", "2f780000 2c660000 447a0000"},
        {"/x +7", "2f780000 2c690000 00000007"},
        {"/x 1,5", "2f780000 2c730000 312c3500"},
        {"/x abcd", "2f780000 2c730000 61626364 00000000"},
        {"/\xc3\xa9 \xc3\xa9", "2fc3a900 2c730000 c3a90000"},
    };
    // Both sides are turned into spaced hex so that a failure prints readable bytes; the grouping
    // in the table has no effect on the comparison.
    for (const auto& c : cases)
        EXPECT_EQ(EncodeOscCommand(QString::fromUtf8(c.command)).toHex(' '), Hex(c.bytes).toHex(' '))
            << "command: " << c.command;
}

struct DecodeCase {
    const char* name;
    const char* bytes;
    const char* address;
    const char* arguments;
    std::size_t consumed;
};

TEST(OscDecoder, DecodesMessages)
{
    // The consumed count covers padding but not trailing bytes. In the float example the
    // 23-character address takes 24 bytes with its NUL, the tags 4 and the value 4, which makes
    // 32. Where the address is not followed by a comma, decoding stops behind the address and
    // reports 4.
    const DecodeCase cases[] = {
        {"no type tags", "2f780000", "/x", "", 4},
        {"empty tag string", "2f780000 2c000000", "/x", "", 8},
        {"bytes that are not tags", "2f780000 01020304", "/x", "", 4},
        {"float example", "2f6f7363 696c6c61 746f722f 342f6672 65717565 6e637900 2c660000 43dc0000",
         "/oscillator/4/frequency", "f:440.000000", 32},
        {"mixed example",
         "2f666f6f 00000000 2c696973 66660000 000003e8 ffffffff 68656c6c 6f000000 3f9df3b6 40b5b22d", "/foo",
         "i:1000 i:-1 s:hello f:1.234000 f:5.678000", 40},
        {"empty string argument", "2f780000 2c730000 00000000", "/x", "s:", 12},
        {"bytes behind the message", "2f780000 2c690000 00000001 dead", "/x", "i:1", 12},
        {"empty address", "00000000 2c690000 00000002", "", "i:2", 12},
    };
    for (const auto& c : cases) {
        std::size_t consumed = 0;
        const OscMessage message = Decode(Hex(c.bytes), consumed);
        EXPECT_EQ(message.address, c.address) << c.name;
        EXPECT_EQ(Describe(message), c.arguments) << c.name;
        EXPECT_EQ(consumed, c.consumed) << c.name;
    }
}

TEST(OscDecoder, RefusesMalformedDatagrams)
{
    const std::string noNul = "OSC string is larger than buffer during read of null terminator.";
    const std::string unsupported = "Unsupported or unknown OSC Type.";
    // The rows cut a datagram at different stages. "2f78" ends before any NUL, "2f7800" has the
    // NUL but lacks a padding byte, and "2f780001" has full length but a padding byte that is not
    // zero; each has its own message. Blob, T and h tags are refused even when their data is
    // complete.
    const struct {
        const char* bytes;
        std::string error;
    } cases[] = {
        {"", noNul},
        {"2f78", noNul},
        {"2f616263 0000", "The OSC string /abc is larger than buffer while zero padding."},
        {"2f7800", "The OSC string /x is larger than buffer while zero padding."},
        {"2f780001",
         "The OSC string /x does not contain proper pad to extend the string to a multiple of 4."},
        {"2f780000 2c69", noNul},
        {"2f780000 2c690000 0000", "Cannot read OSC Param of type int32 in less than four bytes."},
        {"2f780000 2c690000", "Cannot read OSC Param of type int32 in less than four bytes."},
        {"2f780000 2c660000 000000", "Cannot read OSC Param of type float32 in less than four bytes."},
        {"2f780000 2c730000 6162", noNul},
        {"2f780000 2c697300 00000001 616263", noNul},
        {"2f780000 2c620000 00000004 01020304", unsupported},
        {"2f780000 2c540000", unsupported},
        {"2f780000 2c680000 00000000 00000001", unsupported},
        {"2362756e 646c6500 00000000 00000001 0000000c 2f780000 2c690000 00000001",
         "OSC Bundle detected. OSC Bundles unsupported at this time."},
    };
    for (const auto& c : cases) {
        std::size_t consumed = 0;
        try {
            Decode(Hex(c.bytes), consumed);
            // Reached only when nothing was thrown. ADD_FAILURE() records the failure without
            // throwing, so the handler below does not swallow it.
            ADD_FAILURE() << "decoded: " << c.bytes;
        } catch (const std::runtime_error& e) {
            // The expected text is a std::string, so this compares characters; with two char
            // pointers EXPECT_EQ would compare addresses.
            EXPECT_EQ(e.what(), c.error) << c.bytes;
        }
    }
}

TEST(OscDecoder, DecodesWhatTheEncoderWrites)
{
    // Covers a quoted string with a space, a float, the lowest int32, which must not turn into a
    // float, and a bare word. The datagram is 48 bytes: 24 for the address, 8 for ",sfis" and 4
    // for each of the four arguments.
    const QByteArray datagram = EncodeOscCommand("/vesk/song/3a/fadeto \"x y\" -6.5 -2147483648 abc");
    std::size_t consumed = 0;
    const OscMessage message = Decode(datagram, consumed);
    EXPECT_EQ(message.address, "/vesk/song/3a/fadeto");
    EXPECT_EQ(Describe(message), "s:x y f:-6.500000 i:-2147483648 s:abc");
    EXPECT_EQ(consumed, static_cast<std::size_t>(datagram.size()));
}

// An int32 widens to float, but a float never narrows to int32, and the string "3" converts to
// neither number although its text is numeric.
TEST(OscParam, ConvertsOnlyWhatItsTypeAllows)
{
    const OscInt32 integer(-6);
    const OscFloat32 real(2.5f);
    const OscString text("3");
    EXPECT_EQ(integer.toString(), "-6");
    EXPECT_EQ(integer.toInt32(), -6);
    EXPECT_EQ(integer.toFloat32(), -6.0f);
    EXPECT_EQ(real.toString(), "2.500000");
    EXPECT_EQ(real.toFloat32(), 2.5f);
    EXPECT_EQ(text.toString(), "3");
    // The nearest float to 3.4e38 lies just below it, so the fixed notation starts with 3399.
    // Checking four digits is enough to show that the long text is neither cut off nor in exponent
    // form.
    EXPECT_EQ(OscFloat32(3.4e38f).toString().substr(0, 4), "3399");

    // Takes any callable, runs it and compares the exception text. EXPECT_STREQ is needed because
    // both sides are char pointers.
    const auto expectError = [](auto conversion, const char* error) {
        try {
            conversion();
            ADD_FAILURE() << "converted; expected " << error;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), error);
        }
    };
    expectError([&] { real.toInt32(); }, "Parameter does not convert to int32.");
    expectError([&] { text.toInt32(); }, "Parameter does not convert to int32.");
    expectError([&] { text.toFloat32(); }, "Parameter does not convert to float32.");
    expectError([] { OscParam(OscParamType::Blob).toString(); }, "Parameter does not convert to string.");
}

} // namespace
} // namespace vesk::osc
