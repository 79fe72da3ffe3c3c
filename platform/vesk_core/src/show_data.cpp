/*
 * Answers song lookups over an immutable list of songs built from a show data file or from JSON
 * text. Both ways of loading end in the constructor that takes the songs and builds two indexes,
 * one by the number as written and one by its loose form. GetSongData accepts the exact number
 * alone, while the other lookups go through FindSong and its loose fallback.
 */
#include "vesk_core/show_data.h"

#include <stdexcept>

#include "showdata_reader.h"
#include "song_number.h"
#include "vesk_core/file_functions.h"

namespace vesk_midi {
namespace {

std::string ReadShowdataFile(const std::string& path)
{
    try {
        return vesk::ReadTextFile(path, showdata::kMaxFileSize);
    } catch (const vesk::FileReadError& e) {
        throw std::runtime_error(path + ": cannot read the show data file: " + e.Reason());
    }
}

} // namespace

SongData::SongData(std::string number, std::string name, TL::Timeline timeline, std::vector<TrackInfo> tracks,
                   MidiFile midi, ClickSettings click)
    : number_(std::move(number))
    , name_(std::move(name))
    , timeline_(std::move(timeline))
    , tracks_(std::move(tracks))
    , midi_(std::move(midi))
    , click_(click)
{
}

ShowData::ShowData(const std::string& showdataPath)
    : ShowData(showdata::ReadShowdata(ReadShowdataFile(showdataPath), showdataPath))
{
}

ShowData::ShowData(std::vector<SongData> songs)
    : songs_(std::move(songs))
{
    for (size_t i = 0; i < songs_.size(); ++i) {
        // The maps hold positions in songs_, so they stay right only while songs_ is neither
        // reordered nor shortened.
        byNumber_.emplace(songs_[i].GetSongNumber(), i);
        byLooseNumber_.emplace(showdata::LooseSongNumber(songs_[i].GetSongNumber()), i);
    }
}

std::unique_ptr<ShowData> ShowData::FromJson(const std::string& json)
{
    return std::unique_ptr<ShowData>(new ShowData(showdata::ReadShowdata(json, "show data")));
}

ShowData::~ShowData() = default;

const SongData& ShowData::GetSongData(const std::string& song) const
{
    auto it = byNumber_.find(song);
    if (it == byNumber_.end())
        throw std::out_of_range("No song \"" + song + "\" in the show data");
    return songs_[it->second];
}

const SongData* ShowData::FindSong(const std::string& song) const
{
    // The exact number is tried first, so a song written just as asked for wins over a loose
    // match.
    if (auto exact = byNumber_.find(song); exact != byNumber_.end())
        return &songs_[exact->second];
    if (auto loose = byLooseNumber_.find(showdata::LooseSongNumber(song)); loose != byLooseNumber_.end())
        return &songs_[loose->second];
    return nullptr;
}

bool ShowData::SongExists(const std::string& song) const
{
    return FindSong(song) != nullptr;
}

std::string ShowData::GetActualSongNumber(const std::string& song) const
{
    // An unknown number comes back unchanged, so callers that must tell the difference need
    // SongExists or FindSong.
    const SongData* found = FindSong(song);
    return found ? found->GetSongNumber() : song;
}

} // namespace vesk_midi
