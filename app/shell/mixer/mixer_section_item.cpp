/*
 * Answers questions about a section's tracks by walking its tracks model, so nothing is cached and
 * each answer reflects the items as they are now.
 */
#include "mixer/mixer_section_item.h"

#include <utility>

namespace vesk::qt {

// In the initializers, the moved name and tooltip are the parameters, which hide the members.
MixerSectionItem::MixerSectionItem(QObject* parent, QString name, QString tooltip)
    : QObject(parent)
    , name(std::move(name))
    , tooltip(std::move(tooltip))
    , tracksModel_(new MixerTracksModel(this))
{
}

template <class Predicate>
bool MixerSectionItem::AllTracks(Predicate predicate) const
{
    // Stops at the first track that fails; without tracks the loop does not run and the result is
    // true.
    for (int row = 0; row < TrackCount(); ++row)
        if (!predicate(*tracksModel_->TrackAt(row)))
            return false;
    return true;
}

bool MixerSectionItem::AllTracksMuted() const
{
    return AllTracks([](const MixerTrackItem& track) { return track.isMuted; });
}

bool MixerSectionItem::AllTracksSoloed() const
{
    return AllTracks([](const MixerTrackItem& track) { return track.isSolo; });
}

bool MixerSectionItem::HasTrack(int trackId) const
{
    for (int row = 0; row < TrackCount(); ++row)
        if (tracksModel_->TrackAt(row)->trackId == trackId)
            return true;
    return false;
}

int MixerSectionItem::TrackCount() const
{
    return tracksModel_->rowCount();
}

} // namespace vesk::qt
