#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform_testing/show_builder.h"
#include "platform_testing/temp_folder.h"
#include "player_chain/quenta2_interface.h"
#include "player_osc_callback.h"
#include "sequencer/recording_sink.h"

namespace vesk::fixtures {

// Two songs at 480 ticks a quarter: "1" with a drum and a vocal track, a note in each bar and an
// OSC cue in bar 2; "2", starting at tick 480, with one piano track.
ShowBuilder ChainShow();

// A show folder and a settings folder written from a builder; the product interface over them,
// on the manual clock with its MIDI recorded.
class ChainFixture {
public:
    explicit ChainFixture(const ShowBuilder& builder = ChainShow(),
                          std::shared_ptr<vesk::PlayerOscCallback> osc = nullptr);

    MidiPlayerOptions Options() const;
    // Builds the product interface (again); the previous one is destroyed first.
    vesk::Quenta2Interface& Open(std::shared_ptr<vesk::PlayerOscCallback> osc);
    vesk::Quenta2Interface& Product() { return *product_; }
    std::shared_ptr<vesk::Quenta2Interface> Shared() { return product_; }
    void Close() { product_.reset(); }
    sequencer::RecordingSink& Sink() { return *sink_; }
    const TempFolder& ShowFolder() const { return show_; }
    const TempFolder& SettingsFolder() const { return settings_; }

private:
    TempFolder show_;
    TempFolder settings_;
    std::shared_ptr<sequencer::RecordingSink> sink_ = std::make_shared<sequencer::RecordingSink>();
    std::shared_ptr<vesk::Quenta2Interface> product_;
};

} // namespace vesk::fixtures
