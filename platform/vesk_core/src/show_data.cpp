#include "vesk_core/show_data.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "showdata_reader.h"
#include "song_number.h"

namespace vesk_midi {
namespace {

std::string ReadTextFile(const std::string& path)
{
    std::error_code error;
    std::ifstream in;
    if (std::filesystem::is_regular_file(path, error))
        in.open(path, std::ios::binary | std::ios::ate);
    if (!in.is_open())
        throw std::runtime_error(path + ": cannot open the show data file");
    const std::streamoff size = in.tellg();
    if (size < 0)
        throw std::runtime_error(path + ": cannot read the show data file");
    std::string text(static_cast<size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size())))
        throw std::runtime_error(path + ": cannot read the show data file");
    return text;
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
    : ShowData(showdata::ReadShowdata(ReadTextFile(showdataPath), showdataPath))
{
}

ShowData::ShowData(std::vector<SongData> songs)
    : songs_(std::move(songs))
{
    for (size_t i = 0; i < songs_.size(); ++i) {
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
    if (auto exact = byNumber_.find(song); exact != byNumber_.end())
        return &songs_[exact->second];
    if (auto loose = byLooseNumber_.find(showdata::LooseSongNumber(song)); loose != byLooseNumber_.end())
        return &songs_[loose->second];
    return nullptr;
}

bool ShowData::SongExists(const std::string& song) const { return FindSong(song) != nullptr; }

std::string ShowData::GetActualSongNumber(const std::string& song) const
{
    const SongData* found = FindSong(song);
    return found ? found->GetSongNumber() : song;
}

} // namespace vesk_midi
