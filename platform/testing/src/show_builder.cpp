/*
 * Collects a fixture show in memory and turns it into show data, a change log, a score archive and
 * device settings. The setters only store; the JSON and archive are generated anew from the
 * current state at each call, so a builder can be changed and written again. The Write methods
 * save that output, while BuildShowData and BuildChangeLog feed the same text to the parsers, so
 * tests on disk and in memory start from equal data.
 */
#include "platform_testing/show_builder.h"

#include "platform_testing/base64.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <stdexcept>

#include "kit/path.h"
#include "platform_testing/ustar_writer.h"
#include "vesk_core/active_change_log.h"
#include "vesk_core/file_functions.h"
#include "vesk_core/logdata_format.h"
#include "vesk_core/show_data.h"

namespace vesk::fixtures {
namespace {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

// The length is passed along, so a value containing a zero byte is written whole instead of ending
// there.
void String(JsonWriter& w, const char* key, const std::string& value)
{
    w.Key(key);
    w.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
}

// Pairs become two-element arrays in the given order, neither sorted nor checked: (0, 1) and
// (1920, 2) give [[0,1],[1920,2]].
void TickPairs(JsonWriter& w, const char* key, const std::vector<std::pair<uint32_t, uint32_t>>& pairs)
{
    w.Key(key);
    w.StartArray();
    for (const auto& [a, b] : pairs) {
        w.StartArray();
        w.Uint(a);
        w.Uint(b);
        w.EndArray();
    }
    w.EndArray();
}

// Writes one complete object, so the writer must stand where a value may come, as inside the songs
// array. Start, end, click and audio have their keys left out when unset, which keeps "not given"
// distinct from zero; the lists are written even when empty.
void WriteSong(JsonWriter& w, const SongBuilder& song)
{
    const SongSpec& s = song.Spec();
    w.StartObject();
    String(w, "number", s.number);
    String(w, "name", s.name);
    if (s.start) {
        w.Key("start");
        w.Uint(*s.start);
    }
    if (s.end) {
        w.Key("end");
        w.Uint(*s.end);
    }
    // The MIDI file is binary, which JSON strings cannot carry directly, so it travels as Base64.
    String(w, "midi", Base64(song.MidiFile()));
    TickPairs(w, "pages", s.pages);
    w.Key("bar_labels");
    w.StartArray();
    // The map yields bars in ascending order, however they were added, with one label per bar.
    for (const auto& [bar, label] : s.barLabels) {
        w.StartArray();
        w.Uint(bar);
        w.String(label.data(), static_cast<rapidjson::SizeType>(label.size()));
        w.EndArray();
    }
    w.EndArray();
    if (s.click) {
        w.Key("click");
        w.StartObject();
        w.Key("channel");
        w.Uint(s.click->channel);
        w.Key("accent_note");
        w.Uint(s.click->accentNote);
        w.Key("beat_note");
        w.Uint(s.click->beatNote);
        w.EndObject();
    }
    if (s.audio) {
        w.Key("audio");
        w.StartArray();
        w.Uint(s.audio->first);
        w.Uint(s.audio->second);
        w.EndArray();
    }
    w.Key("tracks");
    w.StartArray();
    for (const auto& t : s.tracks) {
        w.StartObject();
        w.Key("channel");
        w.Uint(t.channel);
        String(w, "name", t.name);
        w.Key("vocal");
        w.Bool(t.vocal);
        w.Key("volume");
        w.Uint(t.volume);
        w.Key("pan");
        w.Uint(t.pan);
        w.Key("program");
        w.Uint(t.program);
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
}

// Writes the fields unconditionally and unchecked, so an inverted span such as start 960 and end
// 480 reaches the parser as it stands.
void WriteEvent(JsonWriter& w, const LogEvent& e)
{
    w.StartObject();
    w.Key("code");
    w.Uint(e.code);
    w.Key("start");
    w.Uint(e.start);
    w.Key("end");
    w.Uint(e.end);
    String(w, "id", e.id);
    w.Key("int");
    w.Int(e.intValue);
    w.Key("float");
    // The value must be finite: by default the writer refuses NaN and infinity, which would leave
    // the key without a value.
    w.Double(e.floatValue);
    String(w, "text", e.text);
    String(w, "osc_message", e.oscMessage);
    String(w, "network_id", e.networkId);
    w.Key("version_target");
    w.Uint(e.versionTarget);
    String(w, "sfx_name", e.sfxName);
    w.EndObject();
}

// Creates the folder if needed before writing, and returns the full path for the caller to open or
// record.
std::string WriteFile(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes)
{
    vesk::MakeDirectoryIfNeeded(folder);
    const std::string path = kit::path::Join(folder, name);
    vesk::WriteBinaryFile(path, bytes);
    return path;
}

// Copies the characters alone; no terminating zero or line end is added to the file.
std::vector<uint8_t> TextBytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

} // namespace

ShowBuilder::ShowBuilder(std::string customerName, std::string showName)
    : customerName_(std::move(customerName))
    , showName_(std::move(showName))
{
}

// Returns the new song rather than the show, so a chained call goes on setting up that song.
// Numbers are not checked for duplicates; Song finds the first match.
SongBuilder& ShowBuilder::AddSong(std::string number, std::string name)
{
    return songs_.emplace_back(std::move(number), std::move(name));
}

SongBuilder& ShowBuilder::Song(const std::string& number)
{
    auto found = std::find_if(songs_.begin(), songs_.end(),
                              [&](const SongBuilder& s) { return s.Spec().number == number; });
    // An unknown number throws, so a mistyped one in a test does not quietly create a song.
    if (found == songs_.end())
        throw std::out_of_range("no song " + number + " in the fixture show");
    return *found;
}

// The number is stored unchecked, so a test can also write a log in a format the parser does not
// expect.
ShowBuilder& ShowBuilder::LogFormat(int format)
{
    logFormat_ = format;
    return *this;
}

ShowBuilder& ShowBuilder::LogVersion(uint16_t majorVersion, uint16_t minorVersion)
{
    // Used twice, in the log's JSON and in its file name, which therefore agree.
    logVersion_ = {majorVersion, minorVersion};
    return *this;
}

ShowBuilder& ShowBuilder::Network(NetworkSpec network)
{
    networks_.push_back(std::move(network));
    return *this;
}

ShowBuilder& ShowBuilder::OutputPath(OutputPathSpec path)
{
    outputPaths_.push_back(std::move(path));
    return *this;
}

ShowBuilder& ShowBuilder::ScorePage(std::string entryName, std::vector<uint8_t> png)
{
    scorePages_.emplace_back(std::move(entryName), std::move(png));
    return *this;
}

ShowBuilder& ShowBuilder::AlbumArtwork(std::vector<uint8_t> jpeg)
{
    // A second call replaces the picture, whereas ScorePage adds a page at each call.
    albumArtwork_ = std::move(jpeg);
    return *this;
}

ShowBuilder& ShowBuilder::OutputPathDevice(std::string id, std::string hwid)
{
    outputPathDevices_.emplace_back(std::move(id), std::move(hwid));
    return *this;
}

std::string ShowBuilder::ShowDataJson() const
{
    rapidjson::StringBuffer buffer;
    JsonWriter w(buffer);
    w.StartObject();
    w.Key("format");
    w.Int(1);
    String(w, "show_name", showName_);
    String(w, "customer_name", customerName_);
    w.Key("songs");
    w.StartArray();
    for (const auto& song : songs_)
        WriteSong(w, song);
    w.EndArray();
    w.EndObject();
    // Building the string stops at the first zero byte, which cannot cut the text short: the
    // writer escapes zero bytes inside values.
    return buffer.GetString();
}

std::string ShowBuilder::LogDataJson() const
{
    rapidjson::StringBuffer buffer;
    JsonWriter w(buffer);
    w.StartObject();
    w.Key("format");
    w.Int(logFormat_);
    w.Key("version");
    w.StartArray();
    w.Uint(logVersion_.first);
    w.Uint(logVersion_.second);
    w.EndArray();
    String(w, "show_name", showName_);
    String(w, "customer_name", customerName_);
    w.Key("networks");
    w.StartArray();
    for (const auto& n : networks_) {
        w.StartObject();
        String(w, "name", n.name);
        String(w, "id", n.id);
        String(w, "ip", n.ip);
        w.Key("port");
        w.Int(n.port);
        w.Key("protocol");
        w.Int(n.protocol);
        w.EndObject();
    }
    w.EndArray();
    w.Key("output_paths");
    w.StartArray();
    for (const auto& p : outputPaths_) {
        w.StartObject();
        String(w, "id", p.id);
        String(w, "name", p.name);
        String(w, "device_id", p.deviceId);
        String(w, "device_name", p.deviceName);
        w.EndObject();
    }
    w.EndArray();
    w.Key("songs");
    // Songs form an object keyed by number here, unlike the array in the show data, so two logged
    // songs with the same number would produce a duplicate key.
    w.StartObject();
    for (const auto& song : songs_) {
        const SongSpec& s = song.Spec();
        // A song skipped here still appears in ShowDataJson, which gives a show whose log does not
        // know that song.
        if (!s.inChangeLog)
            continue;
        w.Key(s.number.c_str());
        w.StartObject();
        w.Key("attacca");
        w.Uint(s.attacca);
        w.Key("events");
        w.StartArray();
        for (const auto& e : s.events)
            WriteEvent(w, e);
        w.EndArray();
        w.EndObject();
    }
    w.EndObject();
    w.EndObject();
    return buffer.GetString();
}

// Pages enter the archive in the order they were added, under the entry names given to ScorePage.
std::vector<uint8_t> ShowBuilder::ScoreTar() const
{
    UstarWriter tar;
    for (const auto& [name, png] : scorePages_)
        tar.Add(name, png);
    return tar.Bytes();
}

std::string ShowBuilder::OutputPathDevicesJson() const
{
    rapidjson::StringBuffer buffer;
    JsonWriter w(buffer);
    w.StartObject();
    w.Key("outputpaths");
    w.StartArray();
    for (const auto& [id, hwid] : outputPathDevices_) {
        w.StartObject();
        String(w, "id", id);
        String(w, "hwid", hwid);
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    return buffer.GetString();
}

// Show data, score and log share this base, so their names match. The fallback for an empty show
// name keeps a file from being called just ".showdata".
std::string ShowBuilder::BaseFileName() const
{
    return showName_.empty() ? "changelog" : vesk::ForceAllowed(showName_);
}

std::string ShowBuilder::ShowDataFileName() const
{
    return BaseFileName() + ".showdata";
}

std::string ShowBuilder::ScoreFileName() const
{
    return BaseFileName() + ".score";
}

// Version 3.1 of a show without a name gives "changelog-3.1.logdata". The minor number is not
// padded, so 3.10 and 3.1 remain different names.
std::string ShowBuilder::LogDataFileName() const
{
    return BaseFileName() + "-" + std::to_string(logVersion_.first) + "." +
           std::to_string(logVersion_.second) + ".logdata";
}

std::string ShowBuilder::WriteShowData(const std::string& folder) const
{
    return WriteFile(folder, ShowDataFileName(), TextBytes(ShowDataJson()));
}

std::string ShowBuilder::WriteLogData(const std::string& folder) const
{
    return WriteFile(folder, LogDataFileName(), TextBytes(LogDataJson()));
}

std::string ShowBuilder::WriteScore(const std::string& folder) const
{
    return WriteFile(folder, ScoreFileName(), ScoreTar());
}

// The name is fixed and not derived from the show, so two shows written to one folder share this
// file.
std::string ShowBuilder::WriteAlbumArtwork(const std::string& folder) const
{
    return WriteFile(folder, "AlbumArtwork.jpg", albumArtwork_);
}

std::string ShowBuilder::WriteOutputPathDevices(const std::string& folder) const
{
    return WriteFile(folder, "outputpathdevices.json", TextBytes(OutputPathDevicesJson()));
}

// Show data and log are written in any case. The other files are written only when they have
// content, and their paths in the result otherwise keep their initial values, which tells the
// caller that nothing was saved.
ShowFiles ShowBuilder::WriteTo(const std::string& folder) const
{
    ShowFiles files;
    files.folder = folder;
    files.showData = WriteShowData(folder);
    files.logData = WriteLogData(folder);
    if (!scorePages_.empty())
        files.score = WriteScore(folder);
    if (!albumArtwork_.empty())
        files.albumArtwork = WriteAlbumArtwork(folder);
    if (!outputPathDevices_.empty())
        files.outputPathDevices = WriteOutputPathDevices(folder);
    return files;
}

std::unique_ptr<vesk_midi::ShowData> ShowBuilder::BuildShowData() const
{
    // Going through the JSON text applies the parser's own rules to the fixture, as loading the
    // written file would.
    return vesk_midi::ShowData::FromJson(ShowDataJson());
}

std::unique_ptr<CL::ChangeLog> ShowBuilder::BuildChangeLog() const
{
    // The parser also receives the file name that WriteLogData would use, so both routes hand it
    // the same name and text.
    return std::make_unique<CL::ChangeLog>(CL::logdata::Parse(LogDataJson(), LogDataFileName()));
}

void ShowBuilder::ActivateChangeLog() const
{
    // Installs a log parsed at this moment; later changes to the builder do not reach it until
    // this is called again.
    SetActiveChangeLogForTesting(BuildChangeLog());
}

} // namespace vesk::fixtures
