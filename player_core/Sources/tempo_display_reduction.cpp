/*
 * Thins a timeline's tempos in one forward pass over tempos and bars, both taken to be in
 * ascending tick order. A kept tempo moves the window to the following bar, and tempos before that
 * window merely replace the pending one. The kept list replaces the timeline's own at the end.
 */
#include "tempo_display_reduction.h"

#include <vector>

namespace {

struct Bar {
    uint32_t start = 0;
    uint32_t end = 0;

    bool Holds(uint32_t tick) const { return start <= tick && tick < end; }
};

// Reads bars one at a time: from the next unread beat up to the next downbeat after it, which
// begins the following bar.
class BarReader {
public:
    explicit BarReader(const TL::TimelineSequence<TL::BarsBeats>& beats)
        : beats_(beats)
    {
    }

    // Returns false and leaves bar unchanged when no later downbeat closes it.
    bool Read(Bar& bar)
    {
        if (next_ >= beats_.size())
            return false;
        for (size_t i = next_ + 1; i < beats_.size(); ++i) {
            if (beats_[i].beat == 1) {
                bar = {beats_[next_].tick, beats_[i].tick};
                next_ = i;
                return true;
            }
        }
        return false;
    }

private:
    const TL::TimelineSequence<TL::BarsBeats>& beats_;
    size_t next_ = 0;
};

} // namespace

void ReduceTemposForDisplay(TL::Timeline& timeline)
{
    const std::vector<TL::Tempo> tempos = timeline.GetTempos().elements();
    BarReader bars(timeline.GetBarsBeats());
    Bar window;
    if (tempos.empty() || !bars.Read(window))
        return;
    Bar previous = window;
    TL::Tempo pending = tempos.front();
    std::vector<TL::Tempo> kept;

    auto keepPendingIfLastOfPreviousBar = [&] {
        // pending starts as the first tempo, which the loop keeps itself; the comparison stops it
        // from being added twice.
        if (previous.Holds(pending.tick) && pending != tempos.front())
            kept.push_back(pending);
    };

    // With bars of 1920 and tempos at 0, 480, 960 and 1920, 0 is kept, 480 and then 960 become
    // pending, and 1920 adds 960 before itself.
    for (const TL::Tempo& tempo : tempos) {
        if (tempo.tick < window.start) {
            pending = tempo;
            continue;
        }
        keepPendingIfLastOfPreviousBar();
        if (window.Holds(tempo.tick)) {
            previous = window;
        } else {
            bool found = true;
            // Bars without a tempo are read past until one holds this tempo.
            while (found && !previous.Holds(tempo.tick))
                found = bars.Read(previous);
            if (!found)
                break;
        }
        kept.push_back(tempo);
        if (!bars.Read(window))
            break;
    }
    timeline.GetTempos().elements() = kept;
}
