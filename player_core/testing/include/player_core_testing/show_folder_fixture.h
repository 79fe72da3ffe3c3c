#pragma once

#include <memory>
#include <string>

#include "platform_testing/show_builder.h"
#include "platform_testing/temp_folder.h"
#include "player_core_testing/player_doubles.h"

namespace vesk::fixtures {

// Two songs in 4/4 at 480 ticks a quarter, four bars each, with tempos and score pages.
ShowBuilder TwoSongShow();

// A show folder and a settings folder written from a builder, with the façade over them.
class FacadeFixture {
public:
    explicit FacadeFixture(const ShowBuilder& builder);

    TestInterface& Facade() { return *facade_; }
    TestPlayer& PlayerDouble() { return facade_->PlayerDouble(); }
    const TempFolder& ShowFolder() const { return show_; }

private:
    TempFolder show_;
    TempFolder settings_;
    std::unique_ptr<TestInterface> facade_;
};

} // namespace vesk::fixtures
