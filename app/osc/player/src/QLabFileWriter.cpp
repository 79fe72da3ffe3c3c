/*
 * Describes this program's OSC commands as JSON and writes the result to a stream or a file. The
 * commands are held as tables of Parameter and Condition values, which small writer functions walk
 * while feeding one streaming JSON writer. That writer emits text as it is called, so the order of
 * calls is the order in the document, and each started object or array needs its matching end.
 * Export to a folder goes through the stream version first and replaces the file afterwards.
 */
#include "vesk_osc_player/QLabFileWriter.h"

#include "app_files/file_replacement.h"

#include <QByteArray>
#include <QUrl>

#include <rapidjson/ostreamwrapper.h>
#include <rapidjson/prettywriter.h>

#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

namespace vesk {
namespace {

using JsonWriter = rapidjson::PrettyWriter<rapidjson::OStreamWrapper>;

constexpr int kDefaultPort = 55036;
constexpr int kStringFieldWidth = 125;

// One field or menu the show-control application offers.
struct Parameter {
    // Predicates and command templates refer to a field by this key, so renaming it means changing
    // the texts that name it too.
    std::string key;
    std::string type; // "string", "menu" or "scalar"
    std::string displayName;
    std::string defaultValue;
    bool hidden = false;
    bool fadeable = false;
    std::vector<std::pair<std::string, std::string>> values; // menu entries: label, value
};

// A command template that applies when its predicate holds, with its own fields and the
// narrower templates beneath it.
struct Condition {
    // Compares a menu's key with one of its entry values, as in action == 'fadeout'; the quoted
    // text must match the entry's value, not its label "Fade Out".
    std::string predicate;
    std::string commandTemplate;
    std::vector<Parameter> parameters;
    std::vector<Condition> conditions;
};

// The named initialisers must follow the declaration order of Parameter. Fields left out keep
// their defaults, so a new scalar is visible and not fadeable.
Parameter Scalar(std::string key, std::string displayName, std::string defaultValue)
{
    return {.key = std::move(key),
            .type = "scalar",
            .displayName = std::move(displayName),
            .defaultValue = std::move(defaultValue)};
}

Parameter Text(std::string key, std::string displayName, std::string defaultValue = "")
{
    return {.key = std::move(key),
            .type = "string",
            .displayName = std::move(displayName),
            .defaultValue = std::move(defaultValue)};
}

Parameter Menu(std::string key, std::string displayName, std::string defaultValue,
               std::vector<std::pair<std::string, std::string>> values)
{
    return {.key = std::move(key),
            .type = "menu",
            .displayName = std::move(displayName),
            .defaultValue = std::move(defaultValue),
            .values = std::move(values)};
}

std::vector<Parameter> TopParameters()
{
    // The templates in Conditions all begin with this key, so its default opens each command. Its
    // empty display name makes WriteParameter leave displayName out.
    Parameter prefix = Text("prefix", "", "/vesk");
    prefix.hidden = true;
    // Each value here has its own top-level condition in Conditions; a new entry needs one there
    // too, or no template covers it.
    return {prefix, Menu("message", "Message", "song",
                         {{"Song", "song"}, {"Event", "event"}, {"SFX", "sfx"}, {"General", "general"}})};
}

// Returns one condition per value of the message menu, with narrower ones beneath where an action
// needs other fields. An action without a condition of its own uses the parent's template: advance
// gives /vesk/advance, while fadeout with its default time gives /vesk/fadeout 3.0. The song
// number is only a field default and may be empty.
std::vector<Condition> Conditions(const std::string& firstSong)
{
    Parameter fadeableLevel = Scalar("dbvalue", "Target Volume (dB)", "-6.0");
    fadeableLevel.fadeable = true;
    // The only entry is also the default, so the hidden menu still fills the end of the event
    // command: event 12 gives /vesk/event/12/go.
    Parameter eventAction = Menu("eventaction", "Action", "go", {{"Go", "go"}});
    eventAction.hidden = true;
    return {
        {"message == 'song'",
         "{prefix}/{action}",
         {Menu("action", "Action", "play",
               {{"Play", "play"}, {"Fade Out", "fadeout"}, {"Fade To", "fadeto"}, {"Volume", "volume"}})},
         {
             {"action == 'play'",
              "{prefix}/song/{songnumber}/{action}",
              {Text("songnumber", "Song Number", firstSong)},
              {}},
             {"action == 'fadeout'",
              "{prefix}/{action} {timevalue}",
              {Text("timevalue", "Fade Time (sec)", "3.0")},
              {}},
             {"action == 'fadeto'",
              "{prefix}/{action} {dbvalue} {timevalue}",
              {Scalar("dbvalue", "Target Volume (dB)", "-6.0"),
               Scalar("timevalue", "Fade Time (sec)", "1.0")},
              {}},
             {"action == 'volume'", "{prefix}/volume {dbvalue}", {fadeableLevel}, {}},
         }},
        {"message == 'event'",
         "{prefix}/{message}/{eventid}/{eventaction}",
         {Text("eventid", "Target Event ID"), eventAction},
         {}},
        {"message == 'sfx'",
         "{prefix}/{message}/{sfxid}/{sfxaction}",
         {Text("sfxid", "Target Sfx ID"),
          Menu("sfxaction", "Action", "play",
               {{"Play/Fade In", "play"}, {"Stop/Fade Out", "stop"}, {"Fade To", "fadeto"}})},
         {{"sfxaction == 'fadeto'",
           "{prefix}/{message}/{sfxid}/fadeto {dbvalue} {timevalue}",
           {Scalar("dbvalue", "Target Volume (dB)", "-6.0"), Scalar("timevalue", "Fade Time (sec)", "1.0")},
           {}}}},
        {"message == 'general'",
         "{prefix}/{action}",
         {Menu("action", "Action", "advance",
               {{"Advance", "advance"}, {"Pause", "pause"}, {"Stop", "stop"}, {"Custom", "customcmd"}})},
         {
             {"action == 'pause'", "{prefix}/{action}", {}, {}},
             {"action == 'customcmd'", "{prefix}/{custommsg}", {Text("custommsg", "Custom Command")}, {}},
         }},
    };
}

void WriteString(JsonWriter& writer, const std::string& text)
{
    writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
}

void WriteMember(JsonWriter& writer, const char* key, const std::string& value)
{
    writer.Key(key);
    WriteString(writer, value);
}

void WriteParameter(JsonWriter& writer, const Parameter& parameter)
{
    writer.StartObject();
    WriteMember(writer, "key", parameter.key);
    WriteMember(writer, "type", parameter.type);
    if (!parameter.displayName.empty())
        WriteMember(writer, "displayName", parameter.displayName);
    writer.Key("hidden");
    writer.Bool(parameter.hidden);
    WriteMember(writer, "defaultValue", parameter.defaultValue);
    if (parameter.type == "string") {
        writer.Key("width");
        writer.Int(kStringFieldWidth);
    }
    if (parameter.type == "menu") {
        writer.Key("values");
        writer.StartArray();
        // Each entry becomes an object with a single member, the label as its name, for example
        // {"Song": "song"}; the array keeps the menu's order.
        for (const auto& [label, value] : parameter.values) {
            writer.StartObject();
            WriteMember(writer, label.c_str(), value);
            writer.EndObject();
        }
        writer.EndArray();
    }
    writer.Key("fadeable");
    writer.Bool(parameter.fadeable);
    writer.EndObject();
}

void WriteParameters(JsonWriter& writer, const std::vector<Parameter>& parameters)
{
    writer.Key("parameters");
    writer.StartArray();
    for (const Parameter& parameter : parameters)
        WriteParameter(writer, parameter);
    writer.EndArray();
}

// Calls itself for nested conditions and ends where a condition has none. Empty lists are left out
// of an entry, but the top-level array is written in all cases.
void WriteConditions(JsonWriter& writer, const std::vector<Condition>& conditions)
{
    writer.Key("conditions");
    writer.StartArray();
    for (const Condition& condition : conditions) {
        writer.StartObject();
        WriteMember(writer, "predicate", condition.predicate);
        WriteMember(writer, "template", condition.commandTemplate);
        if (!condition.parameters.empty())
            WriteParameters(writer, condition.parameters);
        if (!condition.conditions.empty())
            WriteConditions(writer, condition.conditions);
        writer.EndObject();
    }
    writer.EndArray();
}

void WriteNetwork(JsonWriter& writer)
{
    writer.Key("network");
    writer.StartArray();
    writer.StartObject();
    WriteMember(writer, "transport", "UDP");
    writer.Key("defaultPort");
    writer.Int(kDefaultPort);
    writer.Key("canEditPort");
    writer.Bool(true);
    writer.EndObject();
    writer.EndArray();
}

} // namespace

QLabFileWriter::QLabFileWriter(std::shared_ptr<Interface> player)
    : player_(std::move(player))
{
}

std::string QLabFileWriter::GetFileName()
{
    return "qlab_network_patch_definition.qlabnetwork";
}

void QLabFileWriter::Write(std::ostream& out) const
{
    // Checked before the first output, so a refused export leaves the stream untouched.
    if (!player_)
        throw std::runtime_error("QLab File Writer has no data to write.");
    const Interface::SongNames songs = player_->GetSongNamesBySongNumber();
    // A show without songs gives an empty default, as begin() of an empty container must not be
    // read.
    const std::string firstSong = songs.empty() ? std::string() : songs.begin()->first;

    rapidjson::OStreamWrapper stream(out);
    JsonWriter writer(stream);
    writer.StartObject();
    WriteMember(writer, "identifier", "com.veskworks." + GetFileName());
    WriteMember(writer, "displayName", "VESK Software");
    writer.Key("api");
    writer.Int(1);
    WriteMember(writer, "messageType", "OSC");
    WriteNetwork(writer);
    WriteParameters(writer, TopParameters());
    WriteConditions(writer, Conditions(firstSong));
    writer.EndObject();
    out << '\n';
}

void QLabFileWriter::WriteToFolder(const QString& folderUrl) const
{
    // The name is joined on while the text is still a URL: a file URL for /shows/a becomes
    // /shows/a/qlab_network_patch_definition.qlabnetwork. toLocalFile returns an empty string for
    // another scheme or a plain path, and the check below refuses both.
    const QString target = QUrl(folderUrl + "/" + QString::fromStdString(GetFileName())).toLocalFile();
    if (target.isEmpty())
        throw std::runtime_error("Not a folder on this computer: " + folderUrl.toStdString());
    // The document is completed in memory before the target is touched, so an exception from Write
    // leaves an earlier export as it was.
    std::ostringstream document;
    Write(document);
    const std::string text = document.str();
    files::ReplaceFileContent(target, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
}

} // namespace vesk
