#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "mixer/mixer_controller_kx.h"
#include "mixer/mixer_model.h"
#include "platform_testing/temp_folder.h"
#include "player_chain/quenta_interface.h"
#include "settings/app_settings.h"
#include "show_fixture.h"

namespace vesk::shell_test {

// Song "1": the instruments Piano (0) and Drums (9) and the vocal track Lead Vocal (1); song "2":
// two vocal tracks only; song "3": no tracks.
fixtures::ShowBuilder MixerShow();

// The real mixer view over the product player of the mixer show, with user settings of its own.
class MixerTest : public ::testing::Test {
protected:
    MixerTest();
    ~MixerTest() override;

    // Loads the song and makes the mixer over the view.
    qt::MixerControllerKX& OpenMixer(const std::string& song = "1");
    // Destroys the mixer and deletes what it left for later.
    void CloseMixer();

    QuentaInterface& Player() const { return *product_; }
    std::shared_ptr<Interface> SharedPlayer() const { return player_; }
    QQmlEngine& Engine() { return engine_; }
    AppSettings& Settings() const { return *settings_; }
    std::shared_ptr<AppSettings> SharedSettings() const { return settings_; }
    const std::string& SettingsFile() const { return settingsFile_; }
    QObject* View() const { return view_.get(); }

    // The model the view shows; null when none.
    qt::MixerModel* Model() const;
    // The track's item; throws when the mixer shows no such track.
    qt::MixerTrackItem& Track(int trackId) const;
    // Writes a role of the track as the view does.
    void SetTrack(int trackId, int role, const QVariant& value) const;
    // Writes a role of a section as the view does.
    void SetSection(int row, int role, const QVariant& value) const;

private:
    qt::MixerTracksModel& TracksOf(int trackId, int& row) const;

    ShowFolder show_;
    fixtures::TempFolder settingsFolder_;
    std::string settingsFile_;
    QQmlEngine engine_;
    std::unique_ptr<QObject> view_;
    std::shared_ptr<Interface> player_;
    QuentaInterface* product_ = nullptr;
    std::shared_ptr<AppSettings> settings_;
    std::unique_ptr<qt::MixerControllerKX> mixer_;
};

} // namespace vesk::shell_test
