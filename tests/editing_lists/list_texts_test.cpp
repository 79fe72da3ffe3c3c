// The texts of the event list: each kind's value text, the OSC cue labels and the kind names.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lists/event_info_item.h"
#include "lists/event_list_model.h"
#include "lists/osc_event_label.h"
#include "vesk_core/events.h"

using vesk::qt::EventTypeText;
using vesk::qt::MakeEventInfoItem;
using vesk::qt::OscEventLabel;

namespace {

// Only the message varies between the OSC cases; the tick, id and network are fixed because the
// label is made from the message alone.
CL::Osc OscCue(const std::string& message)
{
    return CL::Osc(100, "o1", CL::OscProperties(message, "n1"));
}

TEST(EventListTexts, EachKindShowsItsValue)
{
    // The events are held by their base class so that kinds with different constructors fit one
    // table.
    struct Case {
        std::shared_ptr<cmn::VeskEvent> event;
        QString valueText;
        bool paired;
    };
    // A count of 0 makes a vamp endless and shows the infinity sign, while a transposition of 0
    // still carries a plus sign. The factor 0.125 is exact in binary, so 12.5 is a true half, and
    // rounding to even would give 12% instead of 13%. Pairing does not follow from the value text:
    // a cut is paired with no text, and an Sfx is paired or not depending on how it is built.
    const std::vector<Case> cases = {
        {std::make_shared<CL::Vamp>(0, 960, "v", 0), QStringLiteral("\u221E"), true},
        {std::make_shared<CL::Vamp>(0, 960, "v", 2), "2x", true},
        {std::make_shared<CL::Repeat>(0, 960, "r", 3), "3x", true},
        {std::make_shared<CL::Transpose>(0, 960, "t", -2), "-2", true},
        {std::make_shared<CL::Transpose>(0, 960, "t", 0), "+0", true},
        {std::make_shared<CL::Transpose>(0, 960, "t", 5), "+5", true},
        {std::make_shared<CL::TempoScale>(0, 960, "s", 0.95), "95%", true},
        {std::make_shared<CL::TempoScale>(0, 960, "s", 1.05), "105%", true},
        // A half per cent rounds away from zero.
        {std::make_shared<CL::TempoScale>(0, 960, "s", 0.125), "13%", true},
        {std::make_shared<CL::Cut>(0, 960, "c", 0), "", true},
        {std::make_shared<CL::Click>(0, 960, "k", 4), "", true},
        {std::make_shared<CL::Fermata>(0, 960, "f", 0), "", true},
        {std::make_shared<CL::Caesura>(480, "z"), "", false},
        {std::make_shared<CL::Sfx>(0, 0, "x", CL::SfxProperties{"Thunder"}), "Thunder", false},
        {std::make_shared<CL::Sfx>(0, 960, "a", CL::SfxProperties{"Rain"}, true), "Rain", true},
        {std::make_shared<CL::Osc>(OscCue("/vesk/volume 0.8")), "Volume Change", false},
    };
    for (const Case& c : cases) {
        const vesk::qt::EventInfoItem item = MakeEventInfoItem(*c.event);
        // The code is cast to int so that a failure prints a number and not a character.
        EXPECT_EQ(item.valueText, c.valueText) << "code " << int(c.event->code());
        EXPECT_EQ(item.paired, c.paired) << "code " << int(c.event->code());
        EXPECT_EQ(item.code, c.event->code());
        EXPECT_EQ(item.start, c.event->start());
        EXPECT_EQ(item.end, c.event->end());
    }
}

// Checks both results of a label: the text returned and what is written to the error stream on the
// way.
TEST(EventListTexts, OscCuesShowTheirCommand)
{
    struct Case {
        std::string message;
        QString label;
        std::string errorOutput;
    };
    // The command after the sound's name picks the form and its arguments are dropped, so "fadeto
    // 0.5 2000" gives just "Fade Wind". The command matches in either case, as STOP shows. A
    // message without a slash after the name comes back whole and is the one case that writes an
    // error. A message outside the known forms is shown as it is, less the spaces around it.
    const std::vector<Case> cases = {
        {"/vesk/sfx/Thunder/play 1", QStringLiteral("\u25B6 Thunder"), ""},
        {"/vesk/sfx/Rain/stop", QStringLiteral("\u23F9 Rain"), ""},
        {"/vesk/sfx/Rain/STOP", QStringLiteral("\u23F9 Rain"), ""},
        {"/vesk/sfx/Wind/fadeto 0.5 2000", "Fade Wind", ""},
        {"/vesk/sfx/Wind/pause", "Pause Wind", ""},
        {"/vesk/sfx/Thunder", "/vesk/sfx/Thunder", "Invalid format: Unable to find the ending '/'\n"},
        {"/vesk/volume 0.8", "Volume Change", ""},
        {"/vesk/fadeto 0.2", "Fade To...", ""},
        {"  /light/cue 5 ", "/light/cue 5", ""},
        // The prefix is case-sensitive.
        {"/VESK/sfx/Wind/play", "/VESK/sfx/Wind/play", ""},
    };
    for (const Case& c : cases) {
        // The capture wraps this one call and is read back before the next round, because
        // GoogleTest allows one stderr capture at a time.
        testing::internal::CaptureStderr();
        const QString label = OscEventLabel(c.message);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.errorOutput) << c.message;
        EXPECT_EQ(label, c.label) << c.message;
    }
}

TEST(EventListTexts, KindsShowTheirNamesWithFermataAsSkip)
{
    // Code 200 stands for a kind without a name, which gives an empty text.
    const std::vector<std::pair<uint8_t, QString>> cases = {
        {64, "Vamp"}, {65, "Repeat"},  {66, "Cut"}, {67, "Transpose"},   {68, "TempoScale"}, {76, "Click"},
        {77, "Skip"}, {78, "Caesura"}, {81, "Sfx"}, {82, "Ambient Sfx"}, {83, "OSC"},        {200, ""},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(EventTypeText(code), text) << int(code);
}

} // namespace
