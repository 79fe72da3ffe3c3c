/*
 * Holds the sink that playback writes to and replaces it when the choice of port changes. Without
 * a sink in the options, the constructor opens one and starts a thread that checks once a second
 * whether another is wanted. That thread leaves its result in prepared_, and Follow moves it into
 * open_, so a running playback changes output only when it calls Follow. mutex_ guards both
 * outputs, the choices they were opened for and stopping_.
 */
#include "playback_output.h"

#include <chrono>
#include <iostream>
#include <utility>
#include <vector>

#include "jack_midi_output.h"
#include "kit/thread_names.h"
#include "sequencer/null_sink.h"
#include "sequencer/port_sink.h"
#include "vesk_midi/midi_end_point.h"
#include "vesk_midi/midi_time_code_controller.h"

namespace {

constexpr auto kWatchInterval = std::chrono::seconds(1);

} // namespace

PlaybackOutput::PlaybackOutput(const MidiPlayerOptions& options, const MidiTimeCodeController& timeCode)
    : timeCode_(timeCode)
    , fixed_(options.sink != nullptr)
{
    if (fixed_) {
        open_.sink = options.sink;
        return;
    }
    openChoice_ = ChosenIndex();
    open_ = Open(openChoice_);
    if (!open_.destination)
        std::cerr << "No MIDI destination: playback is silent." << std::endl;
    // Started last, because open_ and openChoice_ are set above without the lock.
    watcher_ = std::thread([this] { Watch(); });
}

PlaybackOutput::~PlaybackOutput()
{
    {
        // Set under the mutex so that the watcher cannot test stopping_, miss the notification and
        // sleep on for a whole interval.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    stopWatching_.notify_all();
    if (watcher_.joinable())
        watcher_.join();
}

std::shared_ptr<sequencer::MidiSink> PlaybackOutput::Follow()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (fixed_)
        return open_.sink;
    const std::optional<unsigned> chosen = ChosenIndex();
    // Also true when the choice is unchanged but a first destination has appeared, which replaces
    // the silent sink. An output prepared for port 2 is not taken once port 3 is chosen.
    if (prepared_ && preparedChoice_ == chosen) {
        open_ = std::move(*prepared_);
        openChoice_ = chosen;
        prepared_.reset();
    } else if (chosen != openChoice_) {
        // Chosen a moment ago: the watcher has not come to it yet.
        open_ = Open(chosen);
        openChoice_ = chosen;
        prepared_.reset();
    }
    return open_.sink;
}

bool PlaybackOutput::WantedLocked(std::optional<unsigned> chosen) const
{
    if (prepared_ && preparedChoice_ == chosen)
        return false;
    return chosen != openChoice_ || !open_.destination;
}

void PlaybackOutput::Watch()
{
    kit::threadNames.SetNameOfCurrentThread("MidiPortWatch");
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopWatching_.wait_for(lock, kWatchInterval, [this] { return stopping_; })) {
        const std::optional<unsigned> chosen = ChosenIndex();
        if (!WantedLocked(chosen))
            continue;
        // Opening is slow, so it runs unlocked and Follow need not wait for it.
        lock.unlock();
        Output output = Open(chosen);
        lock.lock();
        // Follow may have opened the same choice meanwhile, so the need is tested again. A silent
        // result is dropped, and the next round tries once more.
        if (output.destination && WantedLocked(chosen)) {
            prepared_ = std::move(output);
            preparedChoice_ = chosen;
        }
    }
}

PlaybackOutput::Output PlaybackOutput::Open(std::optional<unsigned> chosenIndex)
{
    if (!chosenIndex && !GetNonVeskMidiDestinations().empty())
        chosenIndex = 0;
    if (!chosenIndex)
        return {std::nullopt, std::make_shared<sequencer::NullSink>()};
    return {chosenIndex, OpenDestination(*chosenIndex)};
}

std::shared_ptr<sequencer::MidiSink> PlaybackOutput::OpenDestination(unsigned index)
{
    // JACK places each message at its deadline's frame; RtMidi would send it at the next period.
    if (vesk_midi::DestinationsAreJackPorts()) {
        const std::vector<MidiEndPoint> destinations = GetNonVeskMidiDestinations();
        if (index < destinations.size())
            return std::make_shared<JackMidiOutput>(destinations[index].GetSourceName());
    }
    // Also reached for a JACK index past the end of the list.
    return std::make_shared<sequencer::PortSink>(index);
}

std::optional<unsigned> PlaybackOutput::ChosenIndex() const
{
    if (timeCode_.GetHasOutputPortIndex())
        return timeCode_.GetOutputPortIndex();
    return std::nullopt;
}
