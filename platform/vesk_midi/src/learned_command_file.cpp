/*
 * Learned MIDI commands are converted between a map and the JSON settings file. Reading checks
 * every key and triple and drops the bad ones, while writing always stores the whole map.
 * IsAssignable is the rule for a valid triple, applied to entries from the file and available to
 * other callers.
 */
#include "learned_command_file.h"

#include <charconv>

namespace vesk_midi {

namespace {

std::optional<uint8_t> CommandId(const std::string& key)
{
    unsigned id = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), id);
    // The end check refuses keys with trailing characters such as "3x"; an empty key already fails
    // in from_chars.
    if (error != std::errc() || end != key.data() + key.size() || !midi_commands::commandNames.contains(id))
        return std::nullopt;
    return static_cast<uint8_t>(id);
}

std::optional<midi_commands::LearnedCommand> Command(const rapidjson::Value& triple)
{
    if (!triple.IsArray() || triple.Size() != 3)
        return std::nullopt;
    for (const rapidjson::Value& part : triple.GetArray()) {
        // The bound is checked before the narrowing below, where 400 would otherwise become 144
        // and could pass as a status.
        if (!part.IsUint() || part.GetUint() > 0xFF)
            return std::nullopt;
    }
    midi_commands::LearnedCommand command{static_cast<uint8_t>(triple[0].GetUint()),
                                          static_cast<uint8_t>(triple[1].GetUint()),
                                          static_cast<uint8_t>(triple[2].GetUint())};
    if (!IsAssignable(command))
        return std::nullopt;
    return command;
}

} // namespace

bool IsAssignable(const midi_commands::LearnedCommand& command)
{
    return midi_commands::allowedStatuses.contains(command.status) && command.channel <= 15 &&
           command.note <= 127;
}

std::map<uint8_t, midi_commands::LearnedCommand> ReadLearnedCommands(SettingsFile& file)
{
    const std::optional<rapidjson::Document> settings = file.Read();
    // Read has already reported a refused file, and a missing one is normal, so nothing is
    // reported here.
    if (!settings)
        return {};
    const auto commands = settings->FindMember("commands");
    if (commands == settings->MemberEnd() || !commands->value.IsObject()) {
        file.ReportDamaged("no \"commands\" object");
        return {};
    }
    std::map<uint8_t, midi_commands::LearnedCommand> learned;
    bool skipped = false;
    for (const auto& entry : commands->value.GetObject()) {
        const std::optional<uint8_t> id = CommandId(entry.name.GetString());
        const std::optional<midi_commands::LearnedCommand> command = Command(entry.value);
        // Keys such as "3" and "03" give the same id, and the later entry wins.
        if (id && command)
            learned[*id] = *command;
        else
            skipped = true;
    }
    // One report covers all skipped entries. It does not block saving, so the next write leaves
    // those entries out of the file.
    if (skipped)
        file.ReportDamaged("invalid command entries skipped");
    return learned;
}

void WriteLearnedCommands(const SettingsFile& file,
                          const std::map<uint8_t, midi_commands::LearnedCommand>& commands)
{
    rapidjson::Document settings(rapidjson::kObjectType);
    auto& allocator = settings.GetAllocator();
    rapidjson::Value entries(rapidjson::kObjectType);
    for (const auto& [id, command] : commands) {
        rapidjson::Value triple(rapidjson::kArrayType);
        triple.PushBack(unsigned{command.status}, allocator)
            .PushBack(unsigned{command.channel}, allocator)
            .PushBack(unsigned{command.note}, allocator);
        // The key is copied through the allocator because the string from to_string is gone after
        // this statement. Id 3 with status 144, channel 2 and note 60 becomes "3": [144, 2, 60].
        entries.AddMember(rapidjson::Value(std::to_string(id).c_str(), allocator), triple, allocator);
    }
    settings.AddMember("commands", entries, allocator);
    file.Write(settings);
}

} // namespace vesk_midi
