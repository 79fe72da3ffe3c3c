/*
 * Sets up the show, the active change log and the editor that the editor tests share, and offers
 * helpers to look into the log. SetUp goes through Rebuild, so a test that calls Rebuild again
 * replaces all three. The helpers read the active log under its shared lock, which they release
 * before they return.
 */
#include "editor_fixture.h"

#include "vesk_core/active_change_log.h"
#include "vesk_core/events.h"

using vesk::fixtures::ShowBuilder;

void EditorTest::SetUp()
{
    Rebuild([](ShowBuilder&) {});
}

// The editor goes first, while the log it works on is still active.
void EditorTest::TearDown()
{
    editor_.reset();
    SetActiveChangeLogForTesting(nullptr);
}

void EditorTest::Rebuild(const std::function<void(ShowBuilder&)>& adjust)
{
    ShowBuilder builder = FixtureShow();
    adjust(builder);
    // The old editor must go before the show it was constructed with is replaced. The new one
    // comes last because its construction already works on the active log, where it adds missing
    // song logs and takes out clicks.
    editor_.reset();
    show_ = builder.BuildShowData();
    builder.ActivateChangeLog();
    editor_ = std::make_unique<CL::Editor>(*show_);
}

// Ids run from E1 to E8 across the songs without repeating, which the suggested ids in the tests
// depend on.
ShowBuilder EditorTest::FixtureShow()
{
    ShowBuilder builder("Customer", "Show");
    builder.AddSong("1", "One")
        .Meter(0, 4, 4)
        .Bars(8)
        .BarLabel(3, "3a")
        .Event(CL::Cut(1920, 3840, "E1", 0))
        .Event(CL::Marker(960, "Intro", "E2"))
        .Event(CL::Marker(5760, "Verse", "E3"))
        .Event(CL::Vamp(3840, 5760, "E4", 2))
        .Event(CL::Caesura(7680, "E5", 0))
        .Event(CL::Osc(480, "E6", CL::OscProperties("/go", "N1")))
        .Event(CL::TempoScale(9600, 11520, "E7", 1.1));
    builder.AddSong("2", "Two").Meter(0, 4, 4).Bars(4).Event(CL::Repeat(0, 1920, "E8", 2));
    builder.AddSong("3", "Three").Meter(0, 3, 4).Bars(4).NotInChangeLog();
    return builder;
}

// The reference outlives the lock taken here, so use it only while no other thread edits, and not
// across a Rebuild.
const CL::SongLog& EditorTest::Log(const std::string& song)
{
    ActiveChangeLogShared active;
    return active.Get().GetSongLog(song);
}

// Returns a full copy, so a snapshot taken before an edit can be compared with one taken after it.
CL::ChangeLog EditorTest::Snapshot()
{
    ActiveChangeLogShared active;
    return active.Get();
}

const cmn::VeskEvent& EditorTest::Stored(const std::string& song, const std::string& id)
{
    const cmn::VeskEvent* found = nullptr;
    Log(song).ForEachEvent([&](const cmn::VeskEvent& e) {
        if (e.EventId() == id)
            found = &e;
    });
    if (found == nullptr)
        throw std::runtime_error("no event " + id + " in song " + song);
    return *found;
}

bool EditorTest::Has(const std::string& song, const std::string& id)
{
    bool found = false;
    Log(song).ForEachEvent([&](const cmn::VeskEvent& e) { found = found || e.EventId() == id; });
    return found;
}
