/*
 * Merges the channel messages of all tracks into one list sorted by tick, which no method changes
 * after the constructor. Range cuts a span out of it by binary search. ChaseMessages runs through
 * everything before a tick, keeps the last value of each setting per channel, and writes those
 * values out as messages.
 */
#include "sequencer/song_events.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <optional>

#include "vesk_core/show_data.h"

namespace sequencer {

namespace {

constexpr uint8_t kControlChange = 0xB0;
constexpr uint8_t kProgramChange = 0xC0;
constexpr uint8_t kPitchBend = 0xE0;
constexpr uint8_t kBankSelect = 0;
constexpr uint8_t kBankSelectFine = 32;
// Controllers from 120 on are channel-mode messages (all notes off, reset ...): never chased.
constexpr uint8_t kFirstModeController = 120;

size_t MessageSize(uint8_t status)
{
    const uint8_t kind = status & 0xF0;
    // Program change and channel pressure (D0) carry one data byte, the other channel messages
    // two.
    return kind == kProgramChange || kind == 0xD0 ? 2 : 3;
}

// The last values a song set on one channel.
struct ChannelChase {
    // An empty optional means the song set nothing, which differs from a value of 0; controllerSet
    // makes the same distinction for the controllers.
    std::optional<uint8_t> program;
    std::optional<std::array<uint8_t, 2>> pitchBend;
    std::bitset<kFirstModeController> controllerSet;
    std::array<uint8_t, kFirstModeController> controllers{};

    void SetController(uint8_t number, uint8_t value)
    {
        controllerSet.set(number);
        controllers[number] = value;
    }
    void AppendController(uint8_t channel, uint8_t number, uint32_t tick,
                          std::vector<ScheduledEvent>& out) const
    {
        if (controllerSet.test(number))
            out.push_back({tick, {uint8_t(kControlChange | channel), number, controllers[number]}, 3});
    }
};

} // namespace

SongEvents::SongEvents(const vesk_midi::SongData& song)
{
    for (const std::vector<vesk_midi::MidiEvent>& track : song.GetTrackEvents()) {
        for (const vesk_midi::MidiEvent& event : track) {
            if (!event.IsChannelMessage())
                continue;
            // Surplus bytes are cut off; a shorter event keeps its own size, and its missing bytes
            // stay 0.
            const size_t size = std::min(event.bytes.size(), MessageSize(event.bytes[0]));
            ScheduledEvent scheduled{event.tick, {0, 0, 0}, static_cast<uint8_t>(size)};
            std::copy_n(event.bytes.begin(), size, scheduled.bytes);
            events_.push_back(scheduled);
        }
    }
    // Must be stable: the tracks were appended one after another, and a plain sort could swap a
    // note-off and a note-on that share a tick.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const ScheduledEvent& a, const ScheduledEvent& b) { return a.tick < b.tick; });
}

std::span<const ScheduledEvent> SongEvents::Range(uint32_t from, uint32_t to) const
{
    if (to <= from)
        return {};
    const auto byTick = [](const ScheduledEvent& e, uint32_t tick) { return e.tick < tick; };
    const auto first = std::lower_bound(events_.begin(), events_.end(), from, byTick);
    const auto last = std::lower_bound(first, events_.end(), to, byTick);
    return {first, last};
}

void SongEvents::ChaseMessages(uint32_t tick, std::vector<ScheduledEvent>& messages) const
{
    std::array<ChannelChase, 16> channels;
    // Events at `tick` itself are left out, as Range from that tick delivers them. With volume 100
    // at tick 0 and 80 at tick 480, chasing to 480 gives 100. At tick 0 the range is empty and no
    // messages result.
    for (const ScheduledEvent& event : Range(0, tick)) {
        ChannelChase& channel = channels[event.Channel()];
        // The size tests keep the filler zeros of a truncated event from being taken for values.
        if (event.Kind() == kProgramChange && event.size >= 2)
            channel.program = event.bytes[1];
        else if (event.Kind() == kPitchBend && event.size == 3)
            channel.pitchBend = std::array<uint8_t, 2>{event.bytes[1], event.bytes[2]};
        else if (event.Kind() == kControlChange && event.size == 3 && event.bytes[1] < kFirstModeController)
            channel.SetController(event.bytes[1], event.bytes[2]);
    }

    messages.clear();
    for (uint8_t number = 0; number < channels.size(); ++number) {
        const ChannelChase& channel = channels[number];
        // Bank select goes first because a receiver applies the bank only with the next program
        // change.
        channel.AppendController(number, kBankSelect, tick, messages);
        channel.AppendController(number, kBankSelectFine, tick, messages);
        if (channel.program)
            messages.push_back({tick, {uint8_t(kProgramChange | number), *channel.program, 0}, 2});
        for (uint8_t controller = 0; controller < kFirstModeController; ++controller) {
            if (controller != kBankSelect && controller != kBankSelectFine)
                channel.AppendController(number, controller, tick, messages);
        }
        if (channel.pitchBend)
            messages.push_back(
                {tick, {uint8_t(kPitchBend | number), (*channel.pitchBend)[0], (*channel.pitchBend)[1]}, 3});
    }
}

} // namespace sequencer
