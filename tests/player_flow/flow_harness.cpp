/*
 * Puts a one-song show around a real flow control and turns what it emits into plain values. Tests
 * drive the flow through Advance and Arrive, while lights and statuses travel through the GUI
 * dispatcher, so the reading methods flush it before they look at the recorders. The displayed
 * position comes from position_, apart from the flow's own tick. The fixture installs process-wide
 * state (change log, GUI updater, cut callback), so one fixture must be gone before the next is
 * built.
 */
#include "flow_harness.h"

#include "gui_update.h"
#include "vesk_core/active_change_log.h"
#include "vesk_core/callback_dispatcher.h"
#include "vesk_core/gui_dispatcher.h"
#include "vesk_core/notify_names.h"
#include "vesk_core/show_data.h"

namespace flow_test {

namespace report = vesk::fixtures;

ExposedShowControl::ExposedShowControl(ActiveSongNumber& number, vesk_midi::ShowData& show,
                                       const UserControls& controls)
    : ShowControl(number, show)
    , howToPlay_(controls)
{
}

// The step leaves its answer in a member that the next step reuses; returning it by value keeps
// each answer independent.
FindNextControlEventResult ExposedShowControl::Advance(unsigned from, unsigned to)
{
    SetTickIndex(from);
    FindNextControlEventOnAdvance(from, to);
    return findNextControlEventResult_;
}

void ExposedShowControl::Arrive(unsigned tick)
{
    SetTickIndex(tick);
    ProcessLoopEventsAtCurrentTickIndex();
}

FlowPlayer::FlowPlayer(vesk_midi::ShowData& show)
    : Player("")
    , flow_(std::make_unique<ExposedShowControl>(GetActiveSongNumberRef(), show, GetUserControls()))
{
    // Subscribed last, when flow_ exists: GetShowControl dereferences it.
    EnableSubscriptions();
}

FlowPlayer::~FlowPlayer()
{
    // Done here, while flow_ and the overrides of this class still exist.
    RemoveSubscriptions();
}

void FlowPlayer::Play()
{
    calls_.Add("Play");
    SetPlayerState(PlayerState::Playing);
}

void FlowPlayer::CancelFade(bool resume)
{
    calls_.Add(std::string("CancelFade ") + (resume ? "true" : "false"));
}

void FlowPlayer::JumpToTickIndex(unsigned tick)
{
    // Only recorded: the flow's position does not follow, so a test can tell a requested jump from
    // one the flow made.
    calls_.Add("JumpToTickIndex " + std::to_string(tick));
}

std::vector<std::string> Described(const std::vector<vesk::fixtures::ReceivedCue>& cues)
{
    std::vector<std::string> described;
    for (const vesk::fixtures::ReceivedCue& cue : cues)
        described.push_back((cue.executed ? "execute " : "") + std::to_string(cue.tick) + "/" +
                            std::to_string(cue.delayMs));
    return described;
}

FlowFixture::FlowFixture(const Edits& edits)
{
    auto& song = builder_.AddSong("1", "Song").TicksPerQuarter(kTicksPerQuarter).Meter(0, 4, 4).Tempo(0, 120);
    edits(song);
    song.Bars(12);
    show_ = builder_.BuildShowData();
    builder_.ActivateChangeLog();
    player_ = std::make_unique<FlowPlayer>(*show_);
    player_->SetActiveSongNumber("1");
    SetGuiUpdate(std::make_unique<gui::GuiUpdate>(*player_, [this](unsigned* tick) {
        *tick = position_;
        return true;
    }));
    notify::callbackDispatcher.AddCallback(this, notify::names::internal_cut, [this](void* payload) {
        cutNotices_.Add(std::to_string(*static_cast<const uint32_t*>(payload)));
    });
    // Resetting needs the loaded song. The jump and the reports left by this setup are then
    // dropped, so that a test sees only its own.
    Flow().LoadSong();
    Flow().FullReset();
    Flow().ClearJump();
    ClearReports();
}

FlowFixture::~FlowFixture()
{
    // The callback captures this, so it goes first. The flush runs while the updater and the
    // player are still alive, and the updater goes before the player it refers to.
    notify::callbackDispatcher.RemoveCallbacksForTarget(this);
    notify::GuiDispatcherFlushForTesting();
    SetGuiUpdate(nullptr);
    player_.reset();
    SetActiveChangeLogForTesting(nullptr);
}

std::vector<bool> FlowFixture::TakeVampLights()
{
    notify::GuiDispatcherFlushForTesting();
    std::vector<bool> lights;
    for (const auto& sent : lights_.Reports())
        if (sent.code == report::VampOn || sent.code == report::VampOff)
            lights.push_back(sent.code == report::VampOn);
    lights_.Clear();
    return lights;
}

// Statuses captured since the previous call count as well, not just those of the two updates here;
// the last one wins. The displayed position remains at the tick.
std::optional<Status> FlowFixture::StatusShownAt(unsigned tick)
{
    // From the start, so that statuses already sent at the tick are sent again.
    for (unsigned shown : {0u, tick}) {
        position_ = shown;
        GetGuiUpdate().UpdateAll();
    }
    notify::GuiDispatcherFlushForTesting();
    const auto sent = statuses_.ReportsWithCode(report::StatusFlowControl);
    statuses_.Clear();
    if (sent.empty())
        return std::nullopt;
    return Status{sent.back().text, sent.back().value};
}

std::vector<unsigned> FlowFixture::TakeCutNotices()
{
    std::vector<unsigned> ends;
    // The log holds text, so the ends written by the callback are parsed back into numbers.
    for (const auto& end : cutNotices_.Take())
        ends.push_back(static_cast<unsigned>(std::stoul(end)));
    return ends;
}

void FlowFixture::ShowTick(unsigned tick)
{
    position_ = tick;
    GetGuiUpdate().ResetAndSeekToTickIndex(tick);
}

unsigned FlowFixture::ShownTick()
{
    return GetGuiUpdate().GetTickIndex();
}

void FlowFixture::ClearReports()
{
    notify::GuiDispatcherFlushForTesting();
    lights_.Clear();
    statuses_.Clear();
    cutNotices_.Take();
    player_->Calls().Take();
}

void PrintTo(const Status& status, std::ostream* os)
{
    *os << '"' << status.type << "\" " << status.count;
}

std::string Describe(const FindNextControlEventResult& result)
{
    std::string flags;
    auto add = [&flags](bool set, const char* name) {
        if (set)
            flags += (flags.empty() ? "" : "+") + std::string(name);
    };
    add(result.cutFound, "cut");
    add(result.caesuraReached, "caesura");
    add(result.loopEventStarted, "loop");
    add(result.stopBeforeTarget, "stop");
    // A caesura alone is described without its tick. Combined flags are joined and keep it, as in
    // "cut+stop 3000".
    if (result.caesuraReached && !result.cutFound && !result.loopEventStarted && !result.stopBeforeTarget)
        return flags;
    return (flags.empty() ? "go" : flags) + " " + std::to_string(result.tickIndex);
}

} // namespace flow_test
