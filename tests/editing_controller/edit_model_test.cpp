// The edit model over the product's player interface: the needs-upload rule of the change log's
// version, the order of the flag and selection notifications, selection by equality and by
// identity, and the rules for OSC cues while OSC is off. Also the table of views an edit touches.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bars_beats_event_sequence.h"
#include "controller/views_touched_by_edit.h"
#include "interface.h"
#include "model/edit_model.h"
#include "notification_log.h"
#include "platform_testing/temp_folder.h"
#include "show/show_manager.h"
#include "show_fixture.h"
#include "vesk_core/events.h"

using vesk::ShowManager;
using vesk::editing_test::NotificationLog;
using vesk::fixtures::ShowBuilder;
using vesk::fixtures::TempFolder;
using vesk::qt::EditModel;
using vesk::qt::ViewsTouchedBy;
using vesk::qt::ViewsTouchedByEdit;
using vesk::shell_test::OpenProductInterface;
using vesk::shell_test::ShowFolder;
using vesk::shell_test::TwoSongShow;

namespace {

// The texts NotificationLog records: flag notifications carry their new value as 1 or 0, while the
// selection one carries none.
const std::string needsSaveOn = "editModelChangeLogNeedsSave=1";
const std::string needsUploadOn = "editModelChangeLogNeedsUpload=1";
const std::string needsUploadOff = "editModelChangeLogNeedsUpload=0";
const std::string selectionChanged = "editModelUpdatedSelectedVeskEvent";

// Song 1 holds a cut, an OSC cue and the fixture's marker "Verse" at 1920.
ShowBuilder ShowWithEdits(uint16_t major, uint16_t minor)
{
    // Adds to the two-song show, so the marker is already there. The cut and the cue give the
    // tests one panel event each for codes 66 and 83.
    ShowBuilder builder = TwoSongShow();
    builder.LogVersion(major, minor);
    builder.Song("1")
        .Event(CL::Cut(480, 960, "c1", 0))
        .Event(CL::Osc(2400, "o1", CL::OscProperties("/go", "n1")));
    return builder;
}

// Opens a model over a temporary show. The folder and the manager belong to the fixture and the
// model to the test, so the model is gone before them. A second Open in one test replaces both,
// which is why the loops below keep their model local to each round.
class EditModelTest : public ::testing::Test {
protected:
    std::unique_ptr<EditModel> Open(bool oscEnabled, uint16_t major = 1, uint16_t minor = 0)
    {
        show_ = std::make_unique<ShowFolder>(ShowWithEdits(major, minor));
        manager_ = std::make_shared<ShowManager>(OpenProductInterface(show_->Path(), settings_.Path()));
        auto model = std::make_unique<EditModel>(manager_, oscEnabled);
        // Both lists are loaded here, so tests can look up events at once. Notifications sent
        // meanwhile are seen only by a log created before Open.
        model->LoadPanelEvents();
        model->LoadMarkers();
        return model;
    }

    // Returns the first event with the code, or null. The pointer refers to the model's own
    // object, not to a copy, which the selection tests rely on when they compare addresses.
    const cmn::VeskEvent* PanelEventOfCode(const EditModel& model, uint8_t code) const
    {
        for (const auto& event : model.GetPanelEvents())
            if (event->code() == code)
                return event.get();
        return nullptr;
    }

    TempFolder settings_;
    std::unique_ptr<ShowFolder> show_;
    std::shared_ptr<ShowManager> manager_;
};

} // namespace

TEST(ViewsTouchedByEditTable, EachCodeRebuildsOnlyItsViews)
{
    struct Case {
        std::vector<int> codes;
        ViewsTouchedByEdit touched;
    };
    // The last row shows that several codes combine: 76 alone touches two views, and adding 69
    // brings in the third. No codes touch nothing.
    const Case cases[] = {
        {{}, {false, false, false}},
        {{69}, {false, false, true}},
        {{66}, {false, true, false}},
        {{76}, {true, true, false}},
        {{64, 65, 67, 68, 77, 78, 83}, {false, true, false}},
        {{69, 76}, {true, true, true}},
    };
    // The codes are printed with each failure, since the loop alone would not tell which row
    // broke.
    for (const Case& c : cases) {
        const ViewsTouchedByEdit touched = ViewsTouchedBy(c.codes);
        EXPECT_EQ(touched.barsBeats, c.touched.barsBeats) << ::testing::PrintToString(c.codes);
        EXPECT_EQ(touched.eventList, c.touched.eventList) << ::testing::PrintToString(c.codes);
        EXPECT_EQ(touched.markerList, c.touched.markerList) << ::testing::PrintToString(c.codes);
    }
}

TEST_F(EditModelTest, NeedsUploadFollowsTheMinorVersionAndIsAnnouncedAlone)
{
    struct Case {
        uint16_t major, minor;
        bool needsUpload;
    };
    // The two versions differ only in the minor number: 4.0 needs no upload, 4.2 does.
    for (const Case c : {Case{4, 0, false}, Case{4, 2, true}}) {
        // Created before Open in order to catch what loading announces: exactly one upload
        // notification, sent even when the flag is off, and none about saving.
        NotificationLog log;
        auto model = Open(true, c.major, c.minor);
        EXPECT_EQ(model->NeedsUpload(), c.needsUpload) << c.major << "." << c.minor;
        EXPECT_FALSE(model->NeedsSave());
        EXPECT_EQ(log.Take(), std::vector<std::string>{c.needsUpload ? needsUploadOn : needsUploadOff});
        EXPECT_EQ(model->GetCurrentSong(), "1");
        ASSERT_NE(model->GetBarsBeats(), nullptr);
        EXPECT_EQ(model->GetBarsBeats()->GetBarCount(), 4u);
    }
}

TEST_F(EditModelTest, FlagWritesAnnounceTheirNewValues)
{
    auto model = Open(true);
    // Created after Open, so the announcement made while loading is not counted.
    NotificationLog log;
    model->SetNeedsSave(true);
    model->SetNeedsUpload(true);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{needsSaveOn, needsUploadOn}));
}

TEST_F(EditModelTest, AnEqualCopySelectsTheModelsOwnEventOnce)
{
    auto model = Open(true);
    const cmn::VeskEvent* cut = PanelEventOfCode(*model, 66);
    ASSERT_NE(cut, nullptr);
    // Equal to the model's cut but at another address, so the test can tell whether the model
    // stores the pointer it is given or finds its own event.
    const CL::Cut copy(480, 960, "c1", 0);
    NotificationLog log;

    // Three calls but one notification: the second and third lead to the cut that is already
    // selected.
    model->SetSelectedEvent(&copy);
    EXPECT_EQ(model->GetSelectedEvent(), cut);
    model->SetSelectedEvent(&copy);
    model->SetSelectedEvent(cut);
    EXPECT_EQ(log.Take(), std::vector<std::string>{selectionChanged});

    // Shares the id and the start with the real cut but ends at 1440 instead of 960, so the id
    // alone does not make a match. An unmatched event clears the selection, and repeating it is
    // silent because nothing is selected any more.
    const CL::Cut unknown(480, 1440, "c1", 0);
    model->SetSelectedEvent(&unknown);
    EXPECT_EQ(model->GetSelectedEvent(), nullptr);
    model->SetSelectedEvent(&unknown);
    EXPECT_EQ(log.Take(), std::vector<std::string>{selectionChanged});
}

TEST_F(EditModelTest, MarkersAreSelectedByIdentityOnly)
{
    auto model = Open(true);
    ASSERT_EQ(model->GetMarkers().size(), 1u);
    cmn::VeskEvent* marker = model->GetMarkers()[0];
    // Holds the same content as the marker. For a panel event that would be enough to select it;
    // for a marker only the model's own pointer counts.
    const CL::Marker equalCopy(*marker);
    NotificationLog log;

    // Silent, as the selection was empty before and stays empty. The two notifications counted
    // below come from selecting the marker and from the copy clearing it.
    model->SetSelectedEvent(&equalCopy);
    EXPECT_EQ(model->GetSelectedEvent(), nullptr);
    model->SetSelectedEvent(marker);
    EXPECT_EQ(model->GetSelectedEvent(), marker);
    model->SetSelectedEvent(&equalCopy);
    EXPECT_EQ(model->GetSelectedEvent(), nullptr);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{selectionChanged, selectionChanged}));
}

TEST_F(EditModelTest, WithOscOffACueCanNeitherBeSelectedNorDeleted)
{
    for (const bool oscEnabled : {true, false}) {
        auto model = Open(oscEnabled);
        // The cue is listed in the panel even with OSC off; what changes is that the model no
        // longer knows it as an event to act on.
        const cmn::VeskEvent* cue = PanelEventOfCode(*model, 83);
        ASSERT_NE(cue, nullptr);
        EXPECT_EQ(model->IsKnownEvent(cue), oscEnabled);
        model->SetSelectedEvent(cue);
        EXPECT_EQ(model->GetSelectedEvent() != nullptr, oscEnabled);
    }
}

TEST_F(EditModelTest, DeletingClearsTheSelectionAfterTheEditorDeleted)
{
    auto model = Open(true);
    // The selection is made before the log exists, so the only notification counted is that of the
    // deletion.
    model->SetSelectedEvent(PanelEventOfCode(*model, 66));
    NotificationLog log;
    model->DeleteSelectedEvent();
    EXPECT_EQ(model->GetSelectedEvent(), nullptr);
    EXPECT_EQ(log.Take(), std::vector<std::string>{selectionChanged});
    // The deletion reached the editor, which reports the code of the cut as edited.
    EXPECT_EQ(manager_->GetEditorForEditing()->GetEditedCodes(), std::vector<int>{66});

    // The copy still stands for an event the log no longer holds: the editor refuses, the
    // selection stays and nothing is announced.
    model->SetSelectedEvent(PanelEventOfCode(*model, 66));
    ASSERT_NE(model->GetSelectedEvent(), nullptr);
    EXPECT_THROW(model->DeleteSelectedEvent(), CL::EditorError);
    EXPECT_NE(model->GetSelectedEvent(), nullptr);
    // This one notification comes from selecting the cut again; the failed deletion adds none.
    EXPECT_EQ(log.Take(), std::vector<std::string>{selectionChanged});
}
