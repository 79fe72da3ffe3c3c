/*
 * Merges a song's events with the click track's into one list for a tick range, filtering and
 * transposing the song's part on the way. Render refills member buffers, so its result holds only
 * until the next call. The pitches in sentNote_ outlive a call, so a note begun in one range can
 * be ended in a later one; Reset forgets them.
 */
#include "sequencer/stretch_renderer.h"

#include <algorithm>

namespace sequencer {

namespace {

constexpr uint8_t kPolyPressure = 0xA0;

bool HasNoteNumber(const ScheduledEvent& event)
{
    return event.size == 3 && (event.IsNoteOn() || event.IsNoteOff() || event.Kind() == kPolyPressure);
}

} // namespace

StretchRenderer::StretchRenderer(const SongEvents& song, const ClickTrack& click, const MixerState& mixer)
    : song_(song)
    , click_(click)
    , mixer_(mixer)
{
    Reset();
}

void StretchRenderer::Reset()
{
    for (std::array<uint8_t, 128>& channel : sentNote_)
        channel.fill(kNoNote);
}

void StretchRenderer::SwapRoom(StretchRenderer& other)
{
    // Only the buffers change hands; each renderer keeps its own record of sounding notes.
    clickBuffer_.swap(other.clickBuffer_);
    output_.swap(other.output_);
}

bool StretchRenderer::Transpose_(ScheduledEvent& event, int transposition)
{
    if (event.Channel() == kDrumChannel || !HasNoteNumber(event))
        return true;
    // Looked up by the note as written in the song, since that is what the matching note-off
    // carries.
    uint8_t& sent = sentNote_[event.Channel()][event.bytes[1] & 0x7F];
    if (event.IsNoteOn()) {
        const int note = event.bytes[1] + transposition;
        if (note < 0 || note > 127)
            return false;
        // Note 60 sent at +5 stores 65, so its note-off goes out as 65 even if the transposition
        // has changed since.
        sent = static_cast<uint8_t>(note);
    }
    // Note-offs and pressure follow the note that was sent; with none sounding there is nothing to end.
    if (sent == kNoNote)
        return false;
    event.bytes[1] = sent;
    if (event.IsNoteOff())
        sent = kNoNote;
    return true;
}

const std::vector<ScheduledEvent>& StretchRenderer::Render(uint32_t from, uint32_t to, int transposition)
{
    output_.clear();
    clickBuffer_.clear();
    click_.Range(from, to, mixer_.GetClickVolume(), clickBuffer_);
    auto click = clickBuffer_.begin();
    for (ScheduledEvent event : song_.Range(from, to)) {
        // The strict comparison puts a song event before a click of the same tick.
        for (; click != clickBuffer_.end() && click->tick < event.tick; ++click)
            output_.push_back(*click);
        // The mixer decides first, so a note-on it holds back records no pitch.
        if (mixer_.Filter(event) && Transpose_(event, transposition))
            output_.push_back(event);
    }
    output_.insert(output_.end(), click, clickBuffer_.end());
    return output_;
}

} // namespace sequencer
