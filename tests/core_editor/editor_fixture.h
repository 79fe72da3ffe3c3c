#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform_testing/show_builder.h"
#include "vesk_core/change_log.h"
#include "vesk_core/editor.h"
#include "vesk_core/show_data.h"

// A three-song show: "1" and "2" in the change log with a few events, "3" missing from it.
// Song "1": 8 bars of 4/4 at 480 ticks a quarter (one bar = 1920 ticks), bar 3 labelled "3a".
class EditorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Rebuilds show, active log and editor; hooks may change the builder first.
    void Rebuild(const std::function<void(vesk::fixtures::ShowBuilder&)>& adjust);

    static vesk::fixtures::ShowBuilder FixtureShow();
    static const CL::SongLog& Log(const std::string& song);
    static CL::ChangeLog Snapshot();
    // The stored event with this id in the song; fails the test when missing.
    static const cmn::VeskEvent& Stored(const std::string& song, const std::string& id);
    static bool Has(const std::string& song, const std::string& id);

    std::unique_ptr<vesk_midi::ShowData> show_;
    std::unique_ptr<CL::Editor> editor_;
};
