/*
 * Turns a show's JSON text into finished songs in two parallel passes. Once the format and the
 * song numbers are checked, the first pass reads the songs into preludes and counts their beats;
 * the second completes timelines and tracks, provided the beat total is within its limit. Helpers
 * report bad input by throwing std::runtime_error, and outer steps catch it to put the song and
 * then the source in front. Workers read the shared JSON and write only to their own index of
 * vectors sized beforehand, so they need no lock.
 */
#include "showdata_reader.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "base64.h"
#include "exact_number_json.h"
#include "parallel_for.h"
#include "song_envelope.h"
#include "song_number.h"
#include "song_timeline.h"
#include "song_tracks.h"

namespace vesk_midi::showdata {
namespace {

constexpr unsigned kSupportedFormat = 1;
constexpr unsigned kMaxMidiValue = 127;
// Channels count from 0 here, so 15 is the sixteenth and last one.
constexpr unsigned kMaxChannel = 15;
// An upper limit only: ParallelFor also starts no more threads than there are songs or hardware
// threads.
constexpr unsigned kMaxLoadThreads = 8;

using Value = rapidjson::Value;

[[noreturn]] void Fail(const std::string& what)
{
    throw std::runtime_error(what);
}

// The value must already be known to be a JSON object, since FindMember requires one. The returned
// pointer refers into the parsed document and is null when the member is absent.
const Value* Member(const Value& object, const char* name)
{
    auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

const Value& Required(const Value& object, const char* name)
{
    const Value* v = Member(object, name);
    if (v == nullptr)
        Fail(std::string("\"") + name + "\" is missing");
    return *v;
}

std::string String(const Value& v, const char* what)
{
    if (!v.IsString())
        Fail(std::string("\"") + what + "\" must be a string");
    // The explicit length keeps text after an embedded NUL character, which a plain C string copy
    // would cut off.
    return std::string(v.GetString(), v.GetStringLength());
}

uint32_t Unsigned(const Value& v, const char* what, uint32_t max = std::numeric_limits<uint32_t>::max())
{
    // IsUint rejects negative numbers and those beyond 32 bits, so GetUint runs only on a value it
    // can return. The limit itself is allowed: with max 127, 127 passes and 128 fails.
    if (!v.IsUint() || v.GetUint() > max)
        Fail(std::string("\"") + what + "\" must be a whole number from 0 to " + std::to_string(max));
    return v.GetUint();
}

const Value& Array(const Value& v, const char* what)
{
    if (!v.IsArray())
        Fail(std::string("\"") + what + "\" must be an array");
    return v;
}

const Value& Pair(const Value& v, const char* what)
{
    if (!v.IsArray() || v.Size() != 2)
        Fail(std::string("each entry of \"") + what + "\" must be a pair");
    return v;
}

// An absent member gives nullopt, but one that is present with a wrong type or range is an error,
// so a typing mistake is not taken for a missing setting.
std::optional<uint8_t> OptionalMidiValue(const Value& object, const char* name)
{
    const Value* v = Member(object, name);
    if (v == nullptr)
        return std::nullopt;
    return static_cast<uint8_t>(Unsigned(*v, name, kMaxMidiValue));
}

TrackSettings ReadTrackSettings(const Value& v)
{
    if (!v.IsObject())
        Fail("each entry of \"tracks\" must be an object");
    TrackSettings s;
    s.channel = static_cast<uint16_t>(Unsigned(Required(v, "channel"), "channel", kMaxChannel));
    if (const Value* name = Member(v, "name"))
        s.name = String(*name, "name");
    if (const Value* vocal = Member(v, "vocal")) {
        if (!vocal->IsBool())
            Fail("\"vocal\" must be true or false");
        s.vocal = vocal->GetBool();
    }
    s.volume = OptionalMidiValue(v, "volume");
    s.pan = OptionalMidiValue(v, "pan");
    s.program = OptionalMidiValue(v, "program");
    return s;
}

ClickSettings ReadClick(const Value& v)
{
    if (!v.IsObject())
        Fail("\"click\" must be an object");
    ClickSettings click;
    if (const Value* c = Member(v, "channel"))
        click.channel = static_cast<uint8_t>(Unsigned(*c, "channel", kMaxChannel));
    // The current value of the field serves as the fallback, so a member left out keeps the
    // default that ClickSettings starts with.
    click.accentNote = OptionalMidiValue(v, "accent_note").value_or(click.accentNote);
    click.beatNote = OptionalMidiValue(v, "beat_note").value_or(click.beatNote);
    return click;
}

// Everything of the song entry except its number, which is read first for the whole show.
void ReadSongFields(const Value& v, SongEnvelope& song)
{
    if (const Value* name = Member(v, "name"))
        song.name = String(*name, "name");
    if (const Value* start = Member(v, "start"))
        song.start = Unsigned(*start, "start");
    if (const Value* end = Member(v, "end"))
        song.end = Unsigned(*end, "end");
    try {
        song.midi = DecodeBase64(String(Required(v, "midi"), "midi"));
    } catch (const std::runtime_error& e) {
        Fail(std::string("\"midi\": ") + e.what());
    }
    if (const Value* pages = Member(v, "pages")) {
        for (const Value& p : Array(*pages, "pages").GetArray()) {
            Pair(p, "pages");
            song.pages.emplace_back(Unsigned(p[0], "pages"), Unsigned(p[1], "pages"));
        }
    }
    if (const Value* labels = Member(v, "bar_labels")) {
        for (const Value& l : Array(*labels, "bar_labels").GetArray()) {
            Pair(l, "bar_labels");
            song.barLabels.emplace_back(Unsigned(l[0], "bar_labels"), String(l[1], "bar_labels"));
        }
    }
    if (const Value* click = Member(v, "click"))
        song.click = ReadClick(*click);
    if (const Value* audio = Member(v, "audio")) {
        Pair(*audio, "audio");
        song.audio = std::make_pair(Unsigned((*audio)[0], "audio"), Unsigned((*audio)[1], "audio"));
    }
    if (const Value* tracks = Member(v, "tracks")) {
        for (const Value& t : Array(*tracks, "tracks").GetArray())
            song.tracks.push_back(ReadTrackSettings(t));
    }
}

// A song read as far as its beats can be counted; the beats, bar labels, pages and tracks follow
// once the whole show's beats are known to be within bounds.
struct SongPrelude {
    SongEnvelope envelope;
    MidiFile midi;
    TL::Timeline timeline;
    size_t beats = 0;
};

// Runs one step of reading a song; its errors name the song.
template <class Step>
auto NamingTheSong(const std::string& number, Step step)
{
    try {
        return step();
    } catch (const std::runtime_error& e) {
        Fail("song \"" + number + "\": " + e.what());
    }
}

SongPrelude ReadSongPrelude(const Value& entry, const std::string& number)
{
    return NamingTheSong(number, [&] {
        SongPrelude song;
        song.envelope.number = number;
        ReadSongFields(entry, song.envelope);
        song.midi = ReadMidiFile(song.envelope.midi);
        song.timeline = BuildTimelineFrame(song.envelope, song.midi);
        song.beats = CountBeats(song.timeline, song.midi.ticksPerQuarter);
        return song;
    });
}

// Moves the prelude's parts into the song only once everything has been checked.
SongData BuildSong(SongPrelude& song)
{
    return NamingTheSong(song.envelope.number, [&] {
        CompleteTimeline(song.timeline, song.envelope, song.midi.ticksPerQuarter);
        std::vector<TrackInfo> tracks = BuildTracks(song.midi, song.envelope.tracks);
        // The number is copied while the rest is moved, because NamingTheSong holds a reference to
        // it and still needs it for the message if building the song throws.
        return SongData(std::string(song.envelope.number), std::move(song.envelope.name),
                        std::move(song.timeline), std::move(tracks), std::move(song.midi),
                        song.envelope.click);
    });
}

// Adds up the first count songs only, since a song whose reading failed has no usable beat count.
// A total equal to the limit is accepted.
void CheckShowBeats(const std::vector<SongPrelude>& songs, size_t count)
{
    size_t beats = 0;
    for (size_t i = 0; i < count; ++i)
        beats += songs[i].beats;
    if (beats > kMaxBeatsPerShow)
        Fail("the show has more than " + std::to_string(kMaxBeatsPerShow) + " beats");
}

// Gives errors.size() when nothing failed, so the result is also the number of leading songs
// without a fault. With five songs of which the third and fifth failed, it returns 2, and the
// songs at 0 and 1 can go on.
size_t FirstFault(const std::vector<std::exception_ptr>& errors)
{
    return static_cast<size_t>(
        std::find_if(errors.begin(), errors.end(), [](const auto& e) { return e != nullptr; }) -
        errors.begin());
}

void RethrowFirstFault(const std::vector<std::exception_ptr>& errors)
{
    if (const size_t first = FirstFault(errors); first < errors.size())
        std::rethrow_exception(errors[first]);
}

// The songs' numbers in show order: present, not empty, and distinct under LooseSongNumber.
std::vector<std::string> ReadSongNumbers(const Value& list)
{
    std::vector<std::string> numbers;
    std::unordered_map<std::string, std::string> numbersByLooseNumber;
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
        const Value& entry = list[i];
        std::string number;
        try {
            if (!entry.IsObject())
                Fail("not an object");
            number = String(Required(entry, "number"), "number");
            if (number.empty())
                Fail("\"number\" is empty");
        } catch (const std::runtime_error& e) {
            // The number may be the very thing that is missing, so the error names the song by its
            // place, counted from 1.
            Fail("song " + std::to_string(i + 1) + ": " + e.what());
        }
        // The map keeps the number as written beside its loose form, so the message can quote the
        // earlier song. Number is copied here because it is moved into the list afterwards.
        const auto [it, added] = numbersByLooseNumber.emplace(LooseSongNumber(number), number);
        if (!added)
            Fail("song \"" + number + "\": the number is the same as song \"" + it->second + "\"");
        numbers.push_back(std::move(number));
    }
    return numbers;
}

void CheckFormat(const Value& root)
{
    if (!root.IsObject())
        Fail("the show data is not a JSON object");
    const Value& format = Required(root, "format");
    // Zero is refused here as malformed, whereas a format of 2 is well formed and gets the message
    // about a newer format below.
    if (!format.IsUint() || format.GetUint() == 0)
        Fail("\"format\" must be a whole number from 1");
    if (format.GetUint() > kSupportedFormat)
        Fail("show data format " + std::to_string(format.GetUint()) + " is newer than this program can read");
}

} // namespace

std::vector<SongData> ReadShowdata(const std::string& json, const std::string& source)
{
    rapidjson::Document doc;
    // ParseExact hands back its error as text, empty on success. This check stays outside the try
    // block, which would otherwise put source in front a second time.
    const std::string parseError = vesk::json::ParseExact(json, doc);
    if (!parseError.empty())
        Fail(source + ": invalid JSON at " + parseError);

    try {
        CheckFormat(doc);
        const Value& list = Array(Required(doc, "songs"), "songs");
        const std::vector<std::string> numbers = ReadSongNumbers(list);

        // Sized before the threads start, because growing the vector while workers assign to its
        // elements would move them.
        std::vector<SongPrelude> preludes(numbers.size());
        const auto readErrors = ParallelFor(numbers.size(), kMaxLoadThreads, [&](size_t i) {
            preludes[i] = ReadSongPrelude(list[i], numbers[i]);
        });
        // The songs before the first faulty one are built too, so the first fault in show order is reported.
        const size_t readable = FirstFault(readErrors);
        // Has to come before the second pass, which does the work that grows with the number of
        // beats.
        CheckShowBeats(preludes, readable);
        std::vector<std::optional<SongData>> built(readable);
        // Build faults are rethrown before read faults because they belong to earlier songs. If
        // song 4 cannot be read and song 2 cannot be built, readable is 3, songs 1 to 3 are built,
        // and the error for song 2 is the one reported.
        RethrowFirstFault(ParallelFor(readable, kMaxLoadThreads,
                                      [&](size_t i) { built[i].emplace(BuildSong(preludes[i])); }));
        RethrowFirstFault(readErrors);
        std::vector<SongData> songs;
        songs.reserve(built.size());
        // Reaching this loop means that no read or build failed, so built covers the whole show
        // and every optional holds a song.
        for (auto& song : built)
            songs.push_back(std::move(*song));
        return songs;
    } catch (const std::runtime_error& e) {
        // Completes the message from the outside in, for example: source, then song "12", then the
        // field at fault.
        Fail(source + ": " + e.what());
    }
}

} // namespace vesk_midi::showdata
