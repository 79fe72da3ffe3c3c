/*
 * Builds a show of three songs and runs the product's mixer over it with a real QML view, player
 * and settings file. The constructor sets up everything except the mixer; OpenMixer then loads a
 * song and makes the controller, and CloseMixer removes it, so one test can go through several
 * songs on the same view. The track and section helpers reach the models through the view's
 * property, so they need an open mixer.
 */
#include "mixer_fixture.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQuickItem>
#include <QSettings>
#include <QUrl>

#include <filesystem>

#include "interface.h"
#include "mixer/mixer_view_names.h"

namespace vesk::shell_test {

namespace {

const QUrl mixerViewUrl(QStringLiteral("qrc:/qt/qml/com/veskworks/musical_ui/qml/MixerView.qml"));

} // namespace

fixtures::ShowBuilder MixerShow()
{
    fixtures::ShowBuilder builder("Lantern Players", "Mixer Show");
    // The channel numbers are the track ids that the tests use. Volumes and pans at 0 and 127
    // exercise both ends of the conversions.
    builder.AddSong("1", "Overture")
        .Meter(0, 4, 4)
        .Tempo(0, 120)
        .Bars(2)
        .Track({.channel = 0, .name = "Piano", .volume = 127, .pan = 0, .program = 5})
        .Track({.channel = 1, .name = "Lead Vocal", .vocal = true, .volume = 64, .pan = 127, .program = 52})
        .Track({.channel = 9, .name = "Drums", .volume = 0, .pan = 64, .program = 25});
    builder.AddSong("2", "Duet")
        .Meter(0, 4, 4)
        .Tempo(0, 120)
        .Bars(2)
        .Track({.channel = 2, .name = "Alto", .vocal = true})
        .Track({.channel = 3, .name = "Tenor", .vocal = true});
    builder.AddSong("3", "Silence").Meter(0, 4, 4).Tempo(0, 120).Bars(2);
    return builder;
}

MixerTest::MixerTest()
    : show_(MixerShow())
    , settingsFile_((std::filesystem::path(settingsFolder_.Path()) / AppSettings::fileName).string())
{
    // The import path must be set before the component is created, or the view's QML modules may
    // not be found.
    engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
    player_ = OpenProductInterface(show_.Path(), settingsFolder_.Path());
    // A non-owning view of player_, null if the opened player is of another type.
    product_ = dynamic_cast<QuentaInterface*>(player_.get());
    settings_ = std::make_shared<AppSettings>(
        std::make_unique<QSettings>(QString::fromStdString(settingsFile_), QSettings::IniFormat));

    QQmlComponent component(&engine_, mixerViewUrl);
    view_.reset(component.create());
    if (!view_)
        ADD_FAILURE() << component.errorString().toStdString();
    else
        qobject_cast<QQuickItem*>(view_.get())->setSize(QSizeF(600, 800));
}

MixerTest::~MixerTest()
{
    // The mixer goes first, while the view and player it was given still exist. The deferred
    // deletes then run before the members, and with them the QML engine, are destroyed.
    CloseMixer();
    view_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

qt::MixerControllerKX& MixerTest::OpenMixer(const std::string& song)
{
    player_->LoadSong(song);
    // The assignment makes the new controller before it destroys an old one, so call CloseMixer
    // between songs to keep two from sharing the view.
    mixer_ = std::make_unique<qt::MixerControllerKX>(view_.get(), &engine_, player_, settings_);
    return *mixer_;
}

void MixerTest::CloseMixer()
{
    mixer_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

qt::MixerModel* MixerTest::Model() const
{
    return qobject_cast<qt::MixerModel*>(view_->property(qt::MixerViewNames::kMixerModel).value<QObject*>());
}

qt::MixerTracksModel& MixerTest::TracksOf(int trackId, int& row) const
{
    qt::MixerModel* model = Model();
    const int section = model ? model->SectionIndexOfTrack(trackId) : -1;
    if (section < 0)
        throw std::runtime_error("No track " + std::to_string(trackId) + " in the mixer");
    qt::MixerTracksModel& tracks = *model->SectionAt(section)->tracksModel();
    // The loop needs no bound because SectionIndexOfTrack has already placed the track in this
    // section. For track 9 of song 1 it passes Piano at row 0 and stops at row 1.
    for (row = 0; tracks.TrackAt(row)->trackId != trackId; ++row) {
    }
    return tracks;
}

qt::MixerTrackItem& MixerTest::Track(int trackId) const
{
    int row = 0;
    // TracksOf fills in row before TrackAt reads it, since C++17 evaluates the object of a call
    // before its arguments.
    return *TracksOf(trackId, row).TrackAt(row);
}

void MixerTest::SetTrack(int trackId, int role, const QVariant& value) const
{
    int row = 0;
    qt::MixerTracksModel& tracks = TracksOf(trackId, row);
    EXPECT_TRUE(tracks.setData(tracks.index(row), value, role));
}

void MixerTest::SetSection(int row, int role, const QVariant& value) const
{
    EXPECT_TRUE(Model()->setData(Model()->index(row), value, role));
}

} // namespace vesk::shell_test
