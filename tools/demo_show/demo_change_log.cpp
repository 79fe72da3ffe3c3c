/*
 * Builds the demo's change log in two stages: events and outputs go in through an editor, then the
 * active log gets its version and is saved. SongEdits ties the editor to one song at a time and
 * turns bar numbers into ticks, so the edits can be written in musical terms. The active log is
 * shared state: creating it, editing it and saving it must happen in that order.
 */
#include "demo_change_log.h"

#include "vesk_core/active_change_log.h"
#include "vesk_core/editor.h"
#include "vesk_core/events.h"
#include "vesk_core/show_data.h"

namespace demo {
namespace {

class SongEdits {
public:
    // Selects the song on the shared editor. AddEvent is given no song, so finish one SongEdits
    // before constructing the next; adding to an earlier object afterwards would go to the song
    // selected last.
    SongEdits(CL::Editor& editor, const vesk_midi::ShowData& show, std::string song)
        : editor_(editor)
        , show_(show)
        , song_(std::move(song))
    {
        editor_.SelectSongLogForEditing(song_);
    }

    uint32_t Bar(int bar) const { return editor_.GetBarTickIndex(song_, std::to_string(bar)); }
    // The timeline's length in ticks, so an edit can reach the song's end without knowing its bar
    // count.
    uint32_t End() const { return show_.GetSongData(song_).GetTimeline().length; }

    SongEdits& Add(const cmn::VeskEvent& event)
    {
        editor_.AddEvent(event);
        return *this;
    }

private:
    // Both references are borrowed and must outlive this object.
    CL::Editor& editor_;
    const vesk_midi::ShowData& show_;
    std::string song_;
};

void AddEdits(CL::Editor& editor, const vesk_midi::ShowData& show)
{
    SongEdits overture(editor, show, "1");
    overture.Add(CL::Marker(overture.Bar(1), "Opening", ""))
        .Add(CL::Marker(overture.Bar(9), "Tempo Up", ""))
        .Add(CL::Click(overture.Bar(9), overture.Bar(11), "", 4)) // eighth clicks into the new tempo
        .Add(CL::Vamp(overture.Bar(13), overture.Bar(15), "", 2));

    SongEdits waltz(editor, show, "2");
    waltz.Add(CL::Marker(waltz.Bar(1), "Waltz", ""))
        .Add(CL::Repeat(waltz.Bar(5), waltz.Bar(9), "", 2))
        .Add(CL::Caesura(waltz.Bar(13), ""))
        .Add(CL::Marker(waltz.Bar(13), "Broadening", ""))
        .Add(CL::TempoScale(waltz.Bar(13), waltz.Bar(16), "", 0.9));

    SongEdits storm(editor, show, "3");
    storm.Add(CL::Marker(storm.Bar(1), "Storm", "")).Add(CL::Transpose(storm.Bar(1), storm.End(), "", -2));

    SongEdits finale(editor, show, "4");
    finale.Add(CL::Marker(finale.Bar(1), "Finale", ""))
        .Add(CL::Cut(finale.Bar(5), finale.Bar(7), "", 0))
        .Add(CL::Marker(finale.Bar(9), "Key Change", ""))
        .Add(CL::Osc(finale.Bar(9), "", CL::OscProperties("/cue/9/go", "N1")))
        .Add(CL::Fermata(finale.Bar(15), finale.Bar(16), "", 0));

    // "N1" is the id that the finale's OSC event names; change both together.
    editor.UpdateNetworks({CL::NetworkPath("Lighting Desk", "N1", "127.0.0.1", 53000, 0)});
    editor.SetOutputPath(CL::OutputPath(kMainOutputPathId, "Main Mix", "default", "Default Output"));
}

} // namespace

// The editor's block closes before exclusive access to the active log is taken. The version is set
// ahead of Save so that the saved log carries it.
std::string SaveDemoChangeLog(const std::string& baseLogPath, const vesk_midi::ShowData& show,
                              const std::string& showFolder)
{
    CreateChangeLog(baseLogPath);
    {
        CL::Editor editor(show);
        AddEdits(editor, show);
    }
    ActiveChangeLogExclusive active;
    active.Get().SetVersion(cmn::VESKVersion(1, 0));
    return active.Get().Save(showFolder);
}

} // namespace demo
