// The real mixer view with its controller: what the user's clicks in the view do to the player,
// and "Reset Mixer" while the view shows the mixer.

#include <QCoreApplication>
#include <QPointer>
#include <QQuickItem>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mixer_fixture.h"

using vesk::qt::MixerModel;
using vesk::qt::MixerTracksModel;
using vesk::shell_test::MixerTest;

namespace {

// Every item shown under the item, depth first.
void CollectItems(QQuickItem* item, QList<QQuickItem*>& items)
{
    // childItems walks the visual tree, so delegates are found by where they are shown, whatever
    // their QObject parent is.
    for (QQuickItem* child : item->childItems()) {
        items.push_back(child);
        CollectItems(child, items);
    }
}

QList<QQuickItem*> ItemsUnder(QObject* parent)
{
    // A null parent or one that is no QQuickItem leaves the list empty, so a failed lookup can be
    // passed on to Part and ends there in nullptr.
    QList<QQuickItem*> items;
    if (auto* item = qobject_cast<QQuickItem*>(parent))
        CollectItems(item, items);
    return items;
}

// The view's row of the named track.
QQuickItem* TrackRow(QObject* view, const QString& name)
{
    // An undeclared property reads as an invalid QVariant, so asking for instrumentModel too skips
    // other items that carry the same trackName.
    for (QQuickItem* item : ItemsUnder(view))
        if (item->property("trackName").toString() == name && item->property("instrumentModel").isValid())
            return item;
    return nullptr;
}

// The item under a row, a section or the view with that object name.
QObject* Part(QObject* parent, const char* objectName)
{
    for (QQuickItem* item : ItemsUnder(parent))
        if (item->objectName() == QLatin1String(objectName))
            return item;
    return nullptr;
}

// How many items under the view have that object name.
qsizetype CountOf(QObject* view, const char* objectName)
{
    qsizetype count = 0;
    for (QQuickItem* item : ItemsUnder(view))
        count += item->objectName() == QLatin1String(objectName) ? 1 : 0;
    return count;
}

// Emits the button's clicked signal by name, without a mouse event. A failed assertion returns
// from this helper only; the calling test goes on.
void Click(QObject* button)
{
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(QMetaObject::invokeMethod(button, "clicked"));
}

TEST_F(MixerTest, ClicksInTheViewReachThePlayer)
{
    OpenMixer();
    QQuickItem* drums = TrackRow(View(), "Drums");
    ASSERT_NE(drums, nullptr);
    Click(Part(drums, "trackMuteButton"));
    EXPECT_TRUE(Player().GetTrackIsMuted(9));
    EXPECT_TRUE(Part(drums, "trackMuteButton")->property("checked").toBool());

    QQuickItem* vocal = TrackRow(View(), "Lead Vocal");
    ASSERT_NE(vocal, nullptr);
    Click(Part(vocal, "trackSoloButton"));
    EXPECT_TRUE(Player().GetTrackIsSoloed(1));
    // Soloing track 1 silences track 0 through the solo state, which the player reports apart from
    // the user's own mute.
    EXPECT_TRUE(Player().GetTrackIsMutedByOtherSolo(0));

    QObject* instrument = Part(TrackRow(View(), "Piano"), "instrumentComboBox");
    ASSERT_NE(instrument, nullptr);
    QVariant violin;
    // The box is moved by row, not by program number, so program 40 is first turned into the row
    // that holds it.
    ASSERT_TRUE(QMetaObject::invokeMethod(instrument, "indexOfValue", Q_RETURN_ARG(QVariant, violin),
                                          Q_ARG(QVariant, 40)));
    instrument->setProperty("currentIndex", violin.toInt());
    EXPECT_EQ(Player().GetTrackProgramId(0), 40);
    EXPECT_EQ(Track(0).instrument, 40);
}

TEST_F(MixerTest, ARowSelectsItsTracksInstrument)
{
    OpenMixer();
    QObject* instrument = Part(TrackRow(View(), "Drums"), "instrumentComboBox");
    ASSERT_NE(instrument, nullptr);
    EXPECT_EQ(instrument->property("currentValue").toInt(), 25);
    EXPECT_EQ(instrument->property("displayText").toString(), "808/909 Drums");
    EXPECT_EQ(Player().GetTrackProgramId(9), 25) << "showing the instrument sends nothing";
}

TEST_F(MixerTest, ResetShowsTheSongsDefaultsInANewModelAndKeepsTheClickVolume)
{
    OpenMixer();
    ASSERT_TRUE(QMetaObject::invokeMethod(View(), "clickVolumeSet", Q_ARG(double, -10.0)));
    // The volume is read back from the player, so the later comparison does not depend on how -10
    // dB is converted.
    const int click = Player().GetClickVolume();
    Click(Part(TrackRow(View(), "Piano"), "trackMuteButton"));
    SetTrack(9, MixerTracksModel::VolumeScaledDbRole, 0.5);
    // A QPointer turns null when its object dies, which lets the test tell a replaced model from a
    // deleted one.
    QPointer<MixerModel> oldModel = Model();

    Click(Part(View(), "resetMixerButton"));

    ASSERT_NE(Model(), nullptr);
    // The old model still exists here, as checked below, so a new model cannot have been given the
    // same address.
    EXPECT_NE(Model(), oldModel.data());
    EXPECT_FALSE(Player().GetTrackIsMuted(0));
    EXPECT_EQ(Player().GetTrackVolume(9), 0);
    EXPECT_FALSE(Track(0).isMuted);
    EXPECT_EQ(Player().GetClickVolume(), click);

    EXPECT_FALSE(oldModel.isNull()) << "the old model outlives the view's switch";
    // deleteLater waits for the event loop, which does not run in this test, so the pending
    // deletions are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(oldModel.isNull());
    // Rows left over from the old model would raise this count above one button for each of the
    // three tracks.
    EXPECT_EQ(CountOf(View(), "trackMuteButton"), 3);
    EXPECT_FALSE(Part(TrackRow(View(), "Piano"), "trackMuteButton")->property("checked").toBool());
}

} // namespace
