/*
 * Converts a change log to and from JSON text. Parse fills one ChangeLog step by step, starting
 * with the format number, and throws at the first fault, so a caller never receives a partly read
 * log. Song events are first read and sorted outside the log, then given ids across all songs, and
 * only then added. Serialize checks the log against the reader's limits before it writes the
 * members in a fixed order. The two directions depend on each other: a member or limit that
 * changes in one needs the matching change in the other.
 */
#include "vesk_core/logdata_format.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "exact_number_json.h"
#include "vesk_core/event_id_allocator.h"

namespace CL::logdata {

namespace {

using rapidjson::Value;

// Reads typed members and reports any fault with the file name and where it lies.
class Reader {
public:
    explicit Reader(const std::string& fileName)
        : fileName_(fileName)
    {
    }

    // Builds messages such as "Unable to read change log a.json: version[0]: 70000 lies outside
    // 0..65535". It never returns, so code after a failed check can use the value without a
    // further test.
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const
    {
        throw std::runtime_error("Unable to read change log " + fileName_ + ": " + where + ": " + what);
    }

    // The value must already be known to be an object, because FindMember may not be called on
    // other types; callers run Object() first. The pointer refers into the parsed document and is
    // valid only while that document lives unchanged.
    const Value* Find(const Value& object, const char* name) const
    {
        const auto member = object.FindMember(name);
        return member == object.MemberEnd() ? nullptr : &member->value;
    }

    const Value& Require(const Value& object, const char* name, const std::string& where) const
    {
        const Value* found = Find(object, name);
        if (found == nullptr) {
            Fail(where, std::string("\"") + name + "\" is missing");
        }
        return *found;
    }

    const Value& Object(const Value& v, const std::string& where) const
    {
        if (!v.IsObject()) {
            Fail(where, "an object was expected");
        }
        return v;
    }

    const Value& Array(const Value& v, const std::string& where) const
    {
        if (!v.IsArray()) {
            Fail(where, "an array was expected");
        }
        return v;
    }

    // Both limits are inclusive. A value held as a double is refused even when it is whole, and so
    // is an integer too large for int64_t. The check runs in 64 bits, so callers can narrow the
    // result without loss once their limits fit the target type.
    int64_t Integer(const Value& v, int64_t lowest, int64_t highest, const std::string& where) const
    {
        if (!v.IsInt64()) {
            Fail(where, "an integer was expected");
        }
        const int64_t value = v.GetInt64();
        if (value < lowest || value > highest) {
            Fail(where, std::to_string(value) + " lies outside " + std::to_string(lowest) + ".." +
                            std::to_string(highest));
        }
        return value;
    }

    // Integers are accepted too and converted to double.
    double Number(const Value& v, const std::string& where) const
    {
        if (!v.IsNumber() || !std::isfinite(v.GetDouble())) {
            Fail(where, "a number was expected");
        }
        return v.GetDouble();
    }

    std::string Text(const Value& v, const std::string& where) const
    {
        if (!v.IsString()) {
            Fail(where, "a string was expected");
        }
        // The stored length is used rather than the terminator, so text with a zero byte inside is
        // kept whole.
        return std::string(v.GetString(), v.GetStringLength());
    }

    // Optional members: the default when missing, else checked like the required forms.
    std::string OptionalText(const Value& object, const char* name, const std::string& where) const
    {
        // Only an absent member gives the default. One that is present as null is found, fails the
        // string check and stops the read.
        const Value* v = Find(object, name);
        return v == nullptr ? std::string() : Text(*v, where + "." + name);
    }

    // The default 0 is returned without a range check, so the range passed in should include 0, as
    // it does for the callers here. The member name is added to the place, giving for example
    // "networks[0].port".
    int64_t OptionalInteger(const Value& object, const char* name, int64_t lowest, int64_t highest,
                            const std::string& where) const
    {
        const Value* v = Find(object, name);
        return v == nullptr ? 0 : Integer(*v, lowest, highest, where + "." + name);
    }

    double OptionalNumber(const Value& object, const char* name, const std::string& where) const
    {
        const Value* v = Find(object, name);
        return v == nullptr ? 0.0 : Number(*v, where + "." + name);
    }

private:
    const std::string& fileName_;
};

// The limits are int64_t so that they compare with the parsed value before any narrowing. The
// port, protocol and attacca limits also serve CheckReadable, which keeps reading and writing in
// step.
constexpr int64_t kMaxTick = std::numeric_limits<uint32_t>::max();
constexpr int64_t kMaxPort = 0xFFFF;
constexpr int64_t kMaxProtocol = 1;
constexpr int64_t kMaxAttacca = 2;
constexpr int64_t kMaxInt = std::numeric_limits<int>::max();
constexpr int64_t kMinInt = std::numeric_limits<int>::min();

// Runs before the other members are read, so a newer file is reported as newer and not as faulty
// in some member whose form may have changed. Integer() is not used for the range because a number
// that is too high needs its own exception type, which callers can tell apart from a damaged file.
void ReadFormat(const Reader& reader, const Value& root, ChangeLog& log)
{
    const Value& format = reader.Require(root, "format", "file");
    if (!format.IsInt64()) {
        reader.Fail("format", "an integer was expected");
    }
    const int64_t number = format.GetInt64();
    if (number > kReadOnlyFormat) {
        throw ChangeLogVersionError("Change log format " + std::to_string(number) +
                                    " is newer than this program can read");
    }
    if (number < kEditableFormat) {
        reader.Fail("format", "format " + std::to_string(number) + " is not known");
    }
    log.SetReadOnly(number == kReadOnlyFormat);
}

// Exactly two entries are required, and each is limited to 0..65535, so the casts to uint16_t lose
// nothing.
void ReadVersion(const Reader& reader, const Value& root, ChangeLog& log)
{
    const Value& version = reader.Array(reader.Require(root, "version", "file"), "version");
    if (version.Size() != 2) {
        reader.Fail("version", "two numbers were expected");
    }
    log.SetVersion(
        cmn::VESKVersion(static_cast<uint16_t>(reader.Integer(version[0], 0, 0xFFFF, "version[0]")),
                         static_cast<uint16_t>(reader.Integer(version[1], 0, 0xFFFF, "version[1]"))));
}

void ReadNetworks(const Reader& reader, const Value& root, ChangeLog& log)
{
    const Value* networks = reader.Find(root, "networks");
    if (networks == nullptr) {
        return;
    }
    NetworkPathVectorT paths;
    for (const Value& entry : reader.Array(*networks, "networks").GetArray()) {
        // Each pass adds one path, so the number read so far is also the index of this entry.
        const std::string where = "networks[" + std::to_string(paths.size()) + "]";
        reader.Object(entry, where);
        paths.emplace_back(
            reader.OptionalText(entry, "name", where), reader.OptionalText(entry, "id", where),
            reader.OptionalText(entry, "ip", where),
            static_cast<int32_t>(reader.OptionalInteger(entry, "port", 0, kMaxPort, where)),
            static_cast<int>(reader.OptionalInteger(entry, "protocol", 0, kMaxProtocol, where)));
    }
    log.SetNetworks(paths);
}

void ReadOutputPaths(const Reader& reader, const Value& root, ChangeLog& log)
{
    const Value* outputPaths = reader.Find(root, "output_paths");
    if (outputPaths == nullptr) {
        return;
    }
    OutputPathMap paths;
    size_t index = 0;
    for (const Value& entry : reader.Array(*outputPaths, "output_paths").GetArray()) {
        const std::string where = "output_paths[" + std::to_string(index++) + "]";
        reader.Object(entry, where);
        OutputPath path(reader.Text(reader.Require(entry, "id", where), where + ".id"),
                        reader.OptionalText(entry, "name", where),
                        reader.OptionalText(entry, "device_id", where),
                        reader.OptionalText(entry, "device_name", where));
        // emplace leaves an existing entry alone and reports false, which turns a repeated id into
        // an error instead of silently dropping the second path.
        if (!paths.emplace(path.GetId(), path).second) {
            reader.Fail(where, "output path id " + path.GetId() + " is used twice");
        }
    }
    log.SetOutputPaths(paths);
}

// Picks the concrete class from the code in the file; start, end and the other values are filled
// in by ReadEvent. The ambient sound effect has a code of its own but is the same class, built
// with its last argument true. An unknown code gives null, so that the caller can report where it
// stood. A new event kind needs a case here before files containing it can be read.
std::unique_ptr<cmn::VeskEvent> NewEventOfCode(uint8_t code)
{
    switch (code) {
    case Vamp::evt_code:
        return std::make_unique<Vamp>();
    case Repeat::evt_code:
        return std::make_unique<Repeat>();
    case Cut::evt_code:
        return std::make_unique<Cut>();
    case Transpose::evt_code:
        return std::make_unique<Transpose>();
    case TempoScale::evt_code:
        return std::make_unique<TempoScale>();
    case Marker::evt_code:
        return std::make_unique<Marker>();
    case Click::evt_code:
        return std::make_unique<Click>();
    case Fermata::evt_code:
        return std::make_unique<Fermata>();
    case Caesura::evt_code:
        return std::make_unique<Caesura>();
    case Sfx::evt_code:
        return std::make_unique<Sfx>();
    case Sfx::ambient_code:
        return std::make_unique<Sfx>(0, 0, std::string(), SfxProperties{}, true);
    case Osc::evt_code:
        return std::make_unique<Osc>();
    default:
        return nullptr;
    }
}

// The code is read first because it decides the class, and the class decides whether an end is
// required. The optional members are set on every kind of event, with 0 or empty text when absent.
std::unique_ptr<cmn::VeskEvent> ReadEvent(const Reader& reader, const Value& entry, const std::string& where)
{
    reader.Object(entry, where);
    const auto code =
        static_cast<uint8_t>(reader.Integer(reader.Require(entry, "code", where), 0, 255, where + ".code"));
    std::unique_ptr<cmn::VeskEvent> e = NewEventOfCode(code);
    if (!e) {
        reader.Fail(where + ".code", "unknown event code " + std::to_string(code));
    }
    e->set_start(static_cast<uint32_t>(
        reader.Integer(reader.Require(entry, "start", where), 0, kMaxTick, where + ".start")));
    // For an event that is not paired, an "end" in the file is neither checked nor used, although
    // WriteEvent writes one for every event.
    if (e->IsPairedEvent()) {
        e->set_end(static_cast<uint32_t>(
            reader.Integer(reader.Require(entry, "end", where), 0, kMaxTick, where + ".end")));
    }
    // A missing id stays empty here; AssignMissingIds replaces it once all songs have been read.
    e->set_event_id(reader.OptionalText(entry, "id", where));
    e->set_int_value(static_cast<int>(reader.OptionalInteger(entry, "int", kMinInt, kMaxInt, where)));
    e->set_float_value(reader.OptionalNumber(entry, "float", where));
    e->set_value(reader.OptionalText(entry, "text", where));
    e->set_version_target(
        static_cast<uint32_t>(reader.OptionalInteger(entry, "version_target", 0, kMaxTick, where)));
    e->set_sfx_properties(SfxProperties{reader.OptionalText(entry, "sfx_name", where)});
    e->set_osc_properties(OscProperties(reader.OptionalText(entry, "osc_message", where),
                                        reader.OptionalText(entry, "network_id", where)));
    return e;
}

// Position of a kind in a song log's sequences; both sound-effect codes share one.
int KindOrder(uint8_t code)
{
    return code == Sfx::ambient_code ? Sfx::evt_code : code;
}

using SongEvents = std::vector<std::unique_ptr<cmn::VeskEvent>>;

// Returns the events ordered by kind and then by start tick, whatever their order in the file. A
// song without an "events" member gives an empty list.
SongEvents ReadSongEvents(const Reader& reader, const Value& song, const std::string& where)
{
    SongEvents events;
    const Value* list = reader.Find(song, "events");
    if (list == nullptr) {
        return events;
    }
    for (const Value& entry : reader.Array(*list, where + ".events").GetArray()) {
        events.push_back(ReadEvent(reader, entry, where + ".events[" + std::to_string(events.size()) + "]"));
    }
    // The sort is stable so that events of the same kind and tick keep their file order, which
    // also settles which of two equal ids counts as the first. Because both sound-effect codes
    // compare as one kind, an ambient effect at tick 240 comes before an ordinary one at tick 480.
    std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) {
        return std::make_pair(KindOrder(a->code()), a->start()) <
               std::make_pair(KindOrder(b->code()), b->start());
    });
    return events;
}

// Keeps the first use of each id in a song; missing and repeated ids get fresh ones, in song,
// kind and tick order.
void AssignMissingIds(std::vector<SongEvents*>& songs)
{
    // Repeats are judged within one song, while this set gathers the kept ids of all songs. If
    // song 1 holds "a", "a" and an empty id and song 2 holds "a", the second and third events of
    // song 1 need new ids and song 2 keeps its "a".
    std::set<std::string> used;
    std::vector<cmn::VeskEvent*> needingIds;
    for (SongEvents* events : songs) {
        std::set<std::string> usedInSong;
        for (const auto& e : *events) {
            if (e->EventId().empty() || !usedInSong.insert(e->EventId()).second) {
                needingIds.push_back(e.get());
            } else {
                used.insert(e->EventId());
            }
        }
    }
    // Fresh ids are handed out only after every song has been scanned, so the allocator knows all
    // kept ids, including those in later songs.
    EventIdAllocator ids(std::move(used));
    for (cmn::VeskEvent* e : needingIds) {
        e->set_event_id(ids.Next());
    }
}

void ReadSongs(const Reader& reader, const Value& root, ChangeLog& log)
{
    const Value* songs = reader.Find(root, "songs");
    if (songs == nullptr) {
        return;
    }
    // Holds each song's events beside a pointer to its log until ids are settled. The pointers
    // rely on the reference from AddSongLog staying valid while further songs are added.
    std::vector<std::pair<SongLog*, SongEvents>> read;
    for (const auto& member : reader.Object(*songs, "songs").GetObject()) {
        const std::string number(member.name.GetString(), member.name.GetStringLength());
        const std::string where = "songs." + number;
        if (number.empty()) {
            reader.Fail("songs", "a song number is empty");
        }
        // A RapidJSON object can hold the same name more than once, so a repeated song number has
        // to be caught here.
        if (log.HasSongLog(number)) {
            reader.Fail(where, "the song is listed twice");
        }
        const Value& song = reader.Object(member.value, where);
        SongLog& songLog = log.AddSongLog(number);
        songLog.SetAttacca(
            static_cast<uint8_t>(reader.OptionalInteger(song, "attacca", 0, kMaxAttacca, where)));
        read.emplace_back(&songLog, ReadSongEvents(reader, song, where));
    }
    // Fresh ids are given out in song order, so the songs are sorted first instead of being taken
    // in the order in which the file lists them.
    std::sort(read.begin(), read.end(), [](const auto& a, const auto& b) {
        return kit::NumericStringCompare()(a.first->GetSongNumber(), b.first->GetSongNumber());
    });
    // The addresses are taken after the sort, since sorting moves event lists between elements.
    // From here on, the outer vector must not grow or be reordered.
    std::vector<SongEvents*> inSongOrder;
    for (auto& [songLog, events] : read) {
        inSongOrder.push_back(&events);
    }
    AssignMissingIds(inSongOrder);
    for (auto& [songLog, events] : read) {
        for (const auto& e : events) {
            songLog->AddEvent(*e);
        }
    }
}

} // namespace

// Reads a whole change log or throws. The document stays alive until the end because the values
// handed to the helpers refer into it.
ChangeLog Parse(const std::string& text, const std::string& fileName)
{
    rapidjson::Document document;
    const Reader reader(fileName);
    // An empty result means success; otherwise it is the error text, which goes out with the file
    // name.
    const std::string parseError = vesk::json::ParseExact(text, document);
    if (!parseError.empty()) {
        reader.Fail("JSON", parseError);
    }
    // The root must be known to be an object before the lookups that follow.
    reader.Object(document, "file");
    ChangeLog log;
    ReadFormat(reader, document, log);
    ReadVersion(reader, document, log);
    log.SetShowName(reader.OptionalText(document, "show_name", "file"));
    log.SetCustomerName(reader.OptionalText(document, "customer_name", "file"));
    ReadNetworks(reader, document, log);
    ReadOutputPaths(reader, document, log);
    ReadSongs(reader, document, log);
    return log;
}

namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// The file must read back as it was written, so text that is not UTF-8 is refused.
void WriteText(Writer& w, const char* key, const std::string& text)
{
    if (!vesk::json::IsUtf8(text)) {
        throw std::runtime_error(std::string("The change log's ") + key + " is not UTF-8 text.");
    }
    w.Key(key);
    w.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
}

// Song numbers are keys that come from data, not literals, so they get the same UTF-8 check as
// text values and are written with an explicit length.
void WriteKey(Writer& w, const std::string& key)
{
    if (!vesk::json::IsUtf8(key)) {
        throw std::runtime_error("Song number " + key + " is not UTF-8 text.");
    }
    w.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
}

// A file the reader would refuse is never written.
void CheckReadable(const ChangeLog& log)
{
    for (const NetworkPath& n : log.GetNetworks()) {
        if (n.Port < 0 || n.Port > kMaxPort || n.Protocol < 0 || n.Protocol > kMaxProtocol) {
            throw std::runtime_error("Network " + n.Name + " has no valid port and protocol.");
        }
    }
    // Only the path's own id is written, not the key it is filed under. With a differing key, the
    // path would read back under another key, and two paths with the same id would be refused as
    // duplicates.
    for (const auto& [id, path] : log.GetOutputPaths()) {
        if (id != path.GetId()) {
            throw std::runtime_error("Output path " + path.GetId() + " is filed as " + id + ".");
        }
    }
    for (const auto& [number, songLog] : log.GetSongLogs()) {
        if (number.empty() || songLog.GetAttacca() > kMaxAttacca) {
            throw std::runtime_error("Song " + number + " has no valid number and attacca.");
        }
    }
}

// Writes every member, even those at their defaults, so the reader's optional forms are not needed
// for files written here.
void WriteEvent(Writer& w, const cmn::VeskEvent& e)
{
    // JSON has no form for NaN or infinity. RapidJSON's Double() would by default write nothing
    // for them, leaving the key without a value.
    if (!std::isfinite(e.float_value())) {
        throw std::runtime_error("Event " + e.EventId() + " has no finite value.");
    }
    w.StartObject();
    w.Key("code");
    w.Uint(e.code());
    w.Key("start");
    w.Uint(e.start());
    w.Key("end");
    w.Uint(e.end());
    WriteText(w, "id", e.EventId());
    w.Key("int");
    w.Int(e.int_value());
    w.Key("float");
    w.Double(e.float_value());
    WriteText(w, "text", e.value());
    WriteText(w, "osc_message", e.osc_properties().Message());
    WriteText(w, "network_id", e.osc_properties().NetworkId());
    w.Key("version_target");
    w.Uint(e.VersionTarget());
    WriteText(w, "sfx_name", e.sfx_properties().name);
    w.EndObject();
}

// Songs form an object keyed by song number, the shape in which ReadSongs expects them.
void WriteSongs(Writer& w, const ChangeLog& log)
{
    w.Key("songs");
    w.StartObject();
    for (const auto& [number, songLog] : log.GetSongLogs()) {
        WriteKey(w, number);
        w.StartObject();
        w.Key("attacca");
        w.Uint(songLog.GetAttacca());
        w.Key("events");
        w.StartArray();
        songLog.ForEachEvent([&w](const cmn::VeskEvent& e) { WriteEvent(w, e); });
        w.EndArray();
        w.EndObject();
    }
    w.EndObject();
}

} // namespace

// Returns the complete text or throws. Some checks, such as those for UTF-8 and finite numbers,
// happen while writing, but the text stays in a local buffer, so a failure leaves no partial
// output with the caller.
std::string Serialize(const ChangeLog& log)
{
    CheckReadable(log);
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.SetIndent(' ', 2);
    w.StartObject();
    w.Key("format");
    // The read-only state has no member of its own: the format number carries it, and ReadFormat
    // turns it back into the flag.
    w.Int(log.IsReadOnly() ? kReadOnlyFormat : kEditableFormat);
    w.Key("version");
    w.StartArray();
    w.Uint(log.GetVersion().major_version);
    w.Uint(log.GetVersion().minor_version);
    w.EndArray();
    WriteText(w, "show_name", log.GetShowName());
    WriteText(w, "customer_name", log.GetCustomerName());
    w.Key("networks");
    w.StartArray();
    for (const NetworkPath& n : log.GetNetworks()) {
        w.StartObject();
        WriteText(w, "name", n.Name);
        WriteText(w, "id", n.NetworkId);
        WriteText(w, "ip", n.IpAddress);
        w.Key("port");
        w.Int(n.Port);
        w.Key("protocol");
        w.Int(n.Protocol);
        w.EndObject();
    }
    w.EndArray();
    w.Key("output_paths");
    w.StartArray();
    for (const auto& [id, path] : log.GetOutputPaths()) {
        w.StartObject();
        WriteText(w, "id", path.GetId());
        WriteText(w, "name", path.GetName());
        WriteText(w, "device_id", path.GetDeviceId());
        WriteText(w, "device_name", path.GetDeviceName());
        w.EndObject();
    }
    w.EndArray();
    WriteSongs(w, log);
    w.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

} // namespace CL::logdata
