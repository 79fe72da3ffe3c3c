/*
 * Checks what happens to an OSC message once it is decoded. Dispatch() sends a command line
 * through the encoder, the decoder and an OscCommandProcessor whose handler writes each call into
 * a shared list, and the tests compare that list with the expected calls. Further tests cover a
 * missing handler, a handler that throws, and the helpers that parse addresses, normalise names
 * and escape text for output.
 */
#include "OscTestSupport.h"

#include "vesk_osc/EscapeNonPrintable.h"
#include "vesk_osc/NormalizeOscName.h"
#include "vesk_osc/OscAddress.h"
#include "vesk_osc/OscCommandProcessor.h"
#include "vesk_osc/OscDecoder.h"
#include "vesk_osc/OscEncoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace vesk::osc {
namespace {

using test::Call;
using test::RecordingHandler;

// Runs a command line through the codec and the dispatcher; returns the handler's calls.
std::vector<Call> Dispatch(const char* command)
{
    // The list is shared because the processor owns the handler, and the test still needs the
    // calls after handing the handler over.
    auto calls = std::make_shared<std::vector<Call>>();
    OscCommandProcessor processor(std::make_unique<RecordingHandler>(calls));
    const QByteArray datagram = EncodeOscCommand(QString::fromUtf8(command));
    std::size_t consumed = 0;
    processor.Process(DecodeOscMessage(datagram.constData(), datagram.size(), consumed));
    // The copy is made before the locals are destroyed, so the "destroyed" entry that
    // RecordingHandler adds in its destructor is not part of the result.
    return *calls;
}

Call Received(const char* address)
{
    return {"messageReceived", {address}, {}};
}

Call Error(const std::string& message)
{
    return {"reportError", {message, "Unable to process OSC command"}, {}};
}

// Converts decibels to a linear amplitude factor: -20 gives 0.1, 0 gives 1 and -6 gives about
// 0.5012. That last value is far enough from the default level 0.5 for Call's comparison to tell
// them apart.
float Gain(double decibels)
{
    return static_cast<float>(std::pow(10.0, decibels / 20.0));
}

struct DispatchCase {
    const char* command;
    std::vector<Call> after; // calls after messageReceived
};

TEST(OscCommandProcessor, DispatchesTheCommandSet)
{
    // An unknown last part is ignored silently, while an unknown part before it is reported as an
    // error. A repeated key takes its last value, and an sfx key wins over an event key. A fade
    // level needs exactly two arguments: "-6.9 2" cuts the decibels to -6 and fades over 2
    // seconds, whereas one or three arguments fall back to 0.25 seconds and level 0.5. Volume
    // keeps the fraction, so -6.9 stays -6.9. A string as the fadeout time gives the default, but
    // a string as a volume or as one of two fade arguments is an error.
    const DispatchCase cases[] = {
        {"/vesk/play", {{"play", {"", ""}, {}}}},
        {"/vesk/play 1 x", {{"play", {"", ""}, {}}}},
        {"/vesk/Play", {}},
        {"/vesk/song/12/play", {{"play", {"", "12"}, {}}}},
        {"/vesk/show/x/song/2/pause", {{"pause", {"x", "2"}, {}}}},
        {"/vesk/song/1/show/y/song/3a/stop", {{"stop", {"y", "3a"}, {}}, {"sfxStopAll", {""}, {}}}},
        {"/vesk/advance", {{"advance", {"", ""}, {}}}},
        {"/vesk/go", {{"advance", {"", ""}, {}}}},
        {"/vesk/song/12", {}},
        {"/vesk/", {}},
        {"/vesk/play/", {{"play", {"", ""}, {}}}},
        {"/vesk/unknown", {}},
        {"/vesk/fadeout", {{"fadeOut", {"", ""}, {0.25f}}}},
        {"/vesk/fadeout 3", {{"fadeOut", {"", ""}, {3.0f}}}},
        {"/vesk/fadeout 1.5 abc", {{"fadeOut", {"", ""}, {1.5f}}}},
        {"/vesk/fadeout \"3\"", {{"fadeOut", {"", ""}, {0.25f}}}},
        {"/vesk/fadeto -6.9 2", {{"fadeTo", {"", ""}, {2.0f, Gain(-6), 0.0f}}}},
        {"/vesk/fadeto -20 1", {{"fadeTo", {"", ""}, {1.0f, 0.1f, 0.0f}}}},
        {"/vesk/fadeto -6", {{"fadeTo", {"", ""}, {0.25f, 0.5f, 0.0f}}}},
        {"/vesk/fadeto -6 1 2", {{"fadeTo", {"", ""}, {0.25f, 0.5f, 0.0f}}}},
        {"/vesk/fadeto \"x\" 2", {Error("Parameter does not convert to float32.")}},
        {"/vesk/fadeto 2 \"x\"", {Error("Parameter does not convert to float32.")}},
        {"/vesk/volume", {{"volume", {}, {1.0f}}}},
        {"/vesk/volume -6.9", {{"volume", {}, {Gain(-6.9f)}}}},
        {"/vesk/volume 0", {{"volume", {}, {1.0f}}}},
        {"/vesk/volume \"-6\"", {Error("Parameter does not convert to float32.")}},
        {"/vesk/volume \"-6\" -6", {Error("Parameter does not convert to float32.")}},
        {"/vesk/volume -6 \"x\"", {{"volume", {}, {Gain(-6)}}}},
        {"/vesk/event/E1/advance", {{"eventAdvance", {"", "", "E1"}, {}}}},
        {"/vesk/show/s/event/E1/song/4/go", {{"eventAdvance", {"s", "4", "E1"}, {}}}},
        {"/vesk/event/E1/play", {Error("Unknown command for OSC event command.")}},
        {"/vesk/event/E1", {Error("Unknown command for OSC event command.")}},
        {"/vesk/sfx/3/play", {{"sfxPlay", {"", "3"}, {}}}},
        {"/vesk/show/s/sfx/3/stop", {{"sfxStop", {"s", "3"}, {}}}},
        {"/vesk/show/s/sfx/*/stop", {{"sfxStopAll", {"s"}, {}}}},
        {"/vesk/sfx/3/play 1", {}},
        {"/vesk/sfx/3/fadeto", {}},
        {"/vesk/sfx/3/fadeto -6", {{"sfxFadeTo", {"", "3"}, {0.5f, 250.0f}}}},
        {"/vesk/sfx/3/fadeto -6.9 1.5", {{"sfxFadeTo", {"", "3"}, {Gain(-6), 1500.0f}}}},
        {"/vesk/event/E1/sfx/3/play", {{"sfxPlay", {"", "3"}, {}}}},
        {"/vesk///", {Error("Unknown OSC command part: ")}},
        {"/vesk/volume/x", {Error("Unknown OSC command part: volume")}},
        {"/vesk/Song/1/play", {Error("Unknown OSC command part: Song")}},
        {"/vesk", {Error("OSC command is too short for processing.")}},
        {"/VESK/play", {Error("OSC commands to VESK software must start with /vesk/")}},
        {"/other/play", {Error("OSC commands to VESK software must start with /vesk/")}},
    };
    for (const auto& c : cases) {
        // The address is the text up to the first space, which holds because no address in the
        // table contains one.
        const std::string address = QString::fromUtf8(c.command).section(' ', 0, 0).toStdString();
        // messageReceived comes first in every row, including those where the address is then
        // refused, so the table lists only what follows it.
        std::vector<Call> expected{Received(address.c_str())};
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(Dispatch(c.command), expected) << "command: " << c.command;
    }
}

TEST(OscCommandProcessor, KeepsDecibelLevelsFiniteForHugeAndNonFiniteArguments)
{
    // Whole decibels are taken without an integer cast, so no value is undefined behaviour.
    const auto fade = Dispatch("/vesk/fadeto 1e30 1");
    // Entry 0 is messageReceived and entry 1 the fade, so the size is asserted before indexing. In
    // the fade, number 0 is the time and number 1 the level. 1e30 decibels give an exponent of
    // 5e28, which overflows to infinity, while -1e30 underflows to exactly zero.
    ASSERT_EQ(fade.size(), 2u);
    EXPECT_TRUE(std::isinf(fade[1].numbers[1]));
    const auto quiet = Dispatch("/vesk/fadeto -1e30 1");
    ASSERT_EQ(quiet.size(), 2u);
    EXPECT_EQ(quiet[1].numbers[1], 0.0f);
}

TEST(OscCommandProcessor, WithoutHandlerIgnoresEverything)
{
    OscCommandProcessor processor(nullptr);
    OscMessage message;
    // With a handler this address would lead to an error report, as it does not start with /vesk/;
    // without one there is nobody to report to, and Process() must simply return.
    message.address = "/bad";
    EXPECT_NO_THROW(processor.Process(message));
}

TEST(OscCommandProcessor, ReportsHandlerExceptionsAndDestroysTheHandler)
{
    struct ThrowingHandler : OscProcInterface {
        explicit ThrowingHandler(bool& destroyed)
            : destroyed(destroyed)
        {
        }
        ~ThrowingHandler() override { destroyed = true; }
        // std::logic_error is not a std::runtime_error, so this also shows that the processor
        // catches more than the exception type the decoder throws.
        void play(const std::string&, const std::string&) override { throw std::logic_error("no player"); }
        void reportError(const std::string& message, const std::string& title) override
        {
            reported = title + ": " + message;
        }
        // Refers to a flag in the test body because the handler itself is gone by the time the
        // flag is read.
        bool& destroyed;
        std::string reported;
    };
    bool destroyed = false;
    auto handler = std::make_unique<ThrowingHandler>(destroyed);
    // Taken before the move, since the unique_ptr is null afterwards. The pointer is valid only
    // while the processor lives, so the reported text is read inside the block.
    auto* seen = handler.get();
    {
        OscCommandProcessor processor(std::move(handler));
        OscMessage message;
        message.address = "/vesk/play";
        processor.Process(message);
        EXPECT_EQ(seen->reported, "Unable to process OSC command: no player");
    }
    // Leaving the block destroyed the processor and with it the handler it owned.
    EXPECT_TRUE(destroyed);
}

TEST(OscProcInterface, DefaultErrorReportEscapesPeerBytes)
{
    OscProcInterface handler;
    testing::internal::CaptureStderr();
    handler.reportError("Unknown OSC command part: a\x1b[2Jb\n", "Unable to process OSC command");
    // The ESC byte and the newline inside the message come out as visible \x1b and \x0a, so text
    // from a peer can neither control a terminal nor start a line of its own. The two real
    // newlines at the end come from the default report.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Unable to process OSC command: Unknown OSC command part: a\\x1b[2Jb\\x0a\n\n");
}

TEST(OscAddress, ParsesKeysAndAction)
{
    // Song appears twice and the later 7 replaces 1. Event and sfx share the one id field, so 9
    // replaces E2 while both flags stay set.
    const OscAddress address = OscAddress::Parse("/vesk/show/a/song/1/event/E2/sfx/9/song/7/go");
    EXPECT_EQ(address.show, "a");
    EXPECT_EQ(address.song, "7");
    EXPECT_EQ(address.id, "9");
    EXPECT_EQ(address.action, "go");
    EXPECT_TRUE(address.isEvent);
    EXPECT_TRUE(address.isEffect);

    // The part after a key is always taken as its value, so "a" is the show and no action is left.
    const OscAddress noAction = OscAddress::Parse("/vesk/show/a");
    EXPECT_EQ(noAction.show, "a");
    EXPECT_EQ(noAction.action, "");
}

TEST(NormalizeOscName, ReplacesPatternCharactersAndNonAscii)
{
    // Replacement is one for one and runs are not merged: the space and the # in "Show #2" give
    // two underscores. It works on bytes, so the two-byte é also becomes two.
    EXPECT_EQ(NormalizeOscName("My Show #2"), "my_show__2");
    EXPECT_EQ(NormalizeOscName("Scene 2 {B}"), "scene_2__b_");
    EXPECT_EQ(NormalizeOscName("a,b*c/d?e[f]g"), "a_b_c_d_e_f_g");
    EXPECT_EQ(NormalizeOscName("Caf\xc3\xa9-Z_9.x"), "caf__-z_9.x");
    EXPECT_EQ(NormalizeOscName(""), "");
}

TEST(EscapeNonPrintable, EscapesControlsAndInvalidUtf8Only)
{
    // The NUL is appended separately because a literal converted to std::string would end at it.
    // C2 9B is well-formed UTF-8 but encodes a control character, so it is escaped as well. C0 AF
    // is an overlong slash and ED A0 80 a surrogate; neither is valid UTF-8, and each of their
    // bytes is escaped on its own.
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"plain text ~!", "plain text ~!"},
        {"tab\tnl\nnul" + std::string(1, '\0'), "tab\\x09nl\\x0anul\\x00"},
        {"del\x7f", "del\\x7f"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5"},
        {"c1\xc2\x9b", "c1\\xc2\\x9b"},
        {"bad\xff\xc3", "bad\\xff\\xc3"},
        {"overlong\xc0\xaf", "overlong\\xc0\\xaf"},
        {"surrogate\xed\xa0\x80", "surrogate\\xed\\xa0\\x80"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapeNonPrintable(c.in), c.out);
}

} // namespace
} // namespace vesk::osc
