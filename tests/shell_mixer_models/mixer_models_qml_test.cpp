/*
 * Loads a small QML document over a real section model and reads back what its delegates saw. Each
 * inner delegate appends one line to the root's rows when it completes, so the list proves that
 * sections, tracks and instrument lists can all be reached through their roles.
 */
#include <QQmlComponent>
#include <QQmlEngine>
#include <QStringList>

#include <gtest/gtest.h>

#include "mixer/mixer_model.h"
#include "mixer/string_value_list_model.h"

using vesk::qt::MixerModel;
using vesk::qt::MixerSectionItem;
using vesk::qt::MixerTrackItem;

namespace {

// Nested repeaters as the mixer view has them: sections, then each section's tracks with their
// instrument lists. A role the view cannot read is a QML warning, which fails the test.
constexpr char kDocument[] = R"(
import QtQuick
Item {
    id: root
    property var mixerModel
    property var rows: []
    Repeater {
        model: mixerModel
        Item {
            required property string name
            required property var tracksModel
            required property string tooltip
            Repeater {
                model: tracksModel
                Item {
                    required property string name
                    required property var instrumentModel
                    required property int instrument
                    required property real volumeScaledDb
                    Component.onCompleted: root.rows = root.rows.concat(
                        [parent.name + "/" + name + ":" + instrument + " of "
                         + instrumentModel.rowCount()])
                }
            }
        }
    }
}
)";

TEST(MixerModelsInQml, SectionsTracksAndInstrumentListsReachTheView)
{
    // The track keeps a plain pointer to this list, so it is declared first and outlives the
    // models and the view.
    StringValueListModel instruments;
    instruments.AddItem({"Acoustic Grand Piano", 0});
    instruments.AddItem({"Violin", 40});
    MixerModel sections;
    // The section is created with the model as its parent, which deletes it; the test keeps a
    // plain pointer.
    auto* section = new MixerSectionItem(&sections, "Instruments", "");
    auto track = std::make_unique<MixerTrackItem>();
    track->name = "Strings";
    track->instrument = 40;
    track->instrumentModel = &instruments;
    section->tracksModel()->AddTrack(std::move(track));
    sections.AddSection(section);

    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(kDocument, QUrl("qrc:/mixer_models_qml_test.qml"));
    // The model is handed over at creation, so the repeaters have built their delegates by the
    // time rows is read.
    std::unique_ptr<QObject> view(
        component.createWithInitialProperties({{"mixerModel", QVariant::fromValue(&sections)}}));
    ASSERT_TRUE(view) << component.errorString().toStdString();

    // Section "Instruments", track "Strings" with program 40, and an instrument list of two rows
    // give this one line.
    EXPECT_EQ(view->property("rows").toStringList(), QStringList{"Instruments/Strings:40 of 2"});
}

} // namespace
