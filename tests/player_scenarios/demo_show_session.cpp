/*
 * Drives the player step by step over a copy of the demo show and turns what it sends into bars
 * and ticks that scenarios can compare. The sink stamps sounding note-ons with the player's
 * position, and the session looks those ticks up in a table of bar starts built once in the
 * constructor. Taking notes empties the sink's list, so bars and note ticks cannot both be read
 * from the same stretch of playing.
 */
#include "demo_show_session.h"

#include <filesystem>
#include <stdexcept>

#include "vesk_core/editor.h"
#include "vesk_core/events.h"
#include "vesk_core/gui_dispatcher.h"

namespace scenarios {
namespace {

constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kControlChange = 0xB0;

// An empty message gives 0, which matches no status; Channel has no such guard and needs at least
// one byte.
uint8_t Kind(const std::vector<uint8_t>& bytes)
{
    return bytes.empty() ? 0 : bytes[0] & 0xF0;
}
uint8_t Channel(const std::vector<uint8_t>& bytes)
{
    return bytes[0] & 0x0F;
}

} // namespace

void StampingSink::Follow(std::function<uint32_t()> position)
{
    std::lock_guard lock(mutex_);
    position_ = std::move(position);
}

void StampingSink::Send(const uint8_t* bytes, size_t size, PlaybackClock::time_point deadline)
{
    // A note-on with velocity 0 is a note-off in MIDI, so it gets no stamp.
    if (size == 3 && (bytes[0] & 0xF0) == kNoteOn && bytes[2] > 0) {
        std::lock_guard lock(mutex_);
        // Runs with mutex_ held, so the position callback must not call back into Follow or
        // TakeNoteOns.
        const uint32_t tick = position_ ? position_() : 0;
        noteOns_.push_back({tick, static_cast<uint8_t>(bytes[0] & 0x0F), bytes[1], bytes[2], deadline});
    }
    RecordingSink::Send(bytes, size, deadline);
}

std::vector<NoteOn> StampingSink::TakeNoteOns()
{
    std::lock_guard lock(mutex_);
    return std::exchange(noteOns_, {});
}

std::optional<uint8_t> LastController(const std::vector<sequencer::RecordedMessage>& messages,
                                      uint8_t channel, uint8_t controller)
{
    std::optional<uint8_t> value;
    for (const auto& message : messages) {
        if (message.bytes.size() == 3 && Kind(message.bytes) == kControlChange &&
            Channel(message.bytes) == channel && message.bytes[1] == controller)
            value = message.bytes[2];
    }
    return value;
}

DemoShowSession::DemoShowSession()
{
    std::filesystem::copy(VESK_DEMO_SHOW_DIR, show_.Path(), std::filesystem::copy_options::recursive);
    MidiPlayerOptions options;
    options.manualClock = true;
    options.sink = sink_;
    options.stretchTicks = kStep;
    facade_ = std::make_unique<vesk::Quenta2Interface>(show_.Path(), settings_.Path(), osc_, options);
    MidiPlayer& player = facade_->GetMidiPlayer();
    sink_->Follow([&player] { return player.GetPosition(); });

    for (const auto& entry : std::filesystem::directory_iterator(show_.Path())) {
        if (entry.path().extension() == ".showdata")
            showData_ = std::make_unique<vesk_midi::ShowData>(entry.path().string());
    }

    const CL::Editor& editor = *facade_->GetChangeLogEditor();
    for (const auto& [song, name] : facade_->GetSongNamesBySongNumber()) {
        std::vector<uint32_t>& ticks = barTicks_[song];
        try {
            // The editor's out_of_range is the loop's way out: bar numbers climb until one does
            // not exist.
            for (int bar = 1;; ++bar)
                ticks.push_back(editor.GetBarTickIndex(song, std::to_string(bar)));
        } catch (const std::out_of_range&) {
            // past the song's last bar
        }
    }
}

// The position callback refers to the player inside the facade, so it is dropped first; a note-on
// sent during the teardown is then stamped 0.
DemoShowSession::~DemoShowSession()
{
    // The player's last silencing messages arrive while it is taken down.
    sink_->Follow(nullptr);
    facade_.reset();
}

const vesk_midi::SongData& DemoShowSession::SongData(const std::string& song) const
{
    return showData_->GetSongData(song);
}

vesk::fixtures::CapturingObserver& DemoShowSession::Observer()
{
    notify::GuiDispatcherFlushForTesting();
    return observer_;
}

uint32_t DemoShowSession::BarTick(const std::string& song, int bar) const
{
    // Bar 1 is at index 0; a bar outside the song throws out_of_range.
    return barTicks_.at(song).at(static_cast<size_t>(bar - 1));
}

int DemoShowSession::BarStartingAt(const std::string& song, uint32_t tick) const
{
    const std::vector<uint32_t>& ticks = barTicks_.at(song);
    for (size_t i = 0; i < ticks.size(); ++i) {
        if (ticks[i] == tick)
            return static_cast<int>(i + 1);
    }
    return 0;
}

void DemoShowSession::Cue(const std::string& song, int bar)
{
    facade_->LoadSong(song);
    facade_->Seek(BarTick(song, bar));
    ClearRecords();
}

void DemoShowSession::Steps(int count)
{
    for (int i = 0; i < count; ++i)
        Player().AdvanceTicks(kStep);
}

bool DemoShowSession::StepUntil(const std::function<bool()>& done, int limit)
{
    // done() is asked before each step and once more on return, so it must not change its answer
    // by being called.
    for (int i = 0; i < limit && !done(); ++i)
        Player().AdvanceTicks(kStep);
    return done();
}

bool DemoShowSession::StepUntilPosition(uint32_t tick, int limit)
{
    // Needs an exact hit: a tick that playback steps or jumps over runs into the limit.
    return StepUntil([&] { return Player().GetPosition() == tick; }, limit);
}

std::vector<int> DemoShowSession::TakeBarsPlayed(const std::string& song)
{
    std::vector<int> bars;
    for (const NoteOn& note : sink_->TakeNoteOns()) {
        if (note.channel != kBassChannel)
            continue;
        // Bass notes off the downbeat give 0 and drop out; a repeated bar is listed again.
        if (const int bar = BarStartingAt(song, note.tick))
            bars.push_back(bar);
    }
    return bars;
}

std::vector<uint32_t> DemoShowSession::TakeNoteTicks()
{
    std::vector<uint32_t> ticks;
    for (const NoteOn& note : sink_->TakeNoteOns()) {
        // Merges neighbours only: 0, 0, 240, 0 becomes 0, 240, 0, so a jump back stays visible.
        if (ticks.empty() || ticks.back() != note.tick)
            ticks.push_back(note.tick);
    }
    return ticks;
}

void DemoShowSession::ClearRecords()
{
    sink_->Take();
    sink_->TakeNoteOns();
    osc_->Take();
    // Observer() flushes first, so reports still queued are cleared too instead of turning up
    // later.
    Observer().Clear();
}

} // namespace scenarios
