/*
 * The time code settings, which are an active flag, a frame rate and an output port, are kept in
 * memory and in a JSON file. The constructor loads them, and each setter changes its value and
 * rewrites the whole file under mutex_, so the file matches one consistent state. No time code is
 * generated here.
 */
#include "vesk_midi/midi_time_code_controller.h"

#include <stdexcept>

#include "settings_file.h"

namespace {

constexpr const char* kActive = "active";
constexpr const char* kFrameRate = "frame_rate";
constexpr const char* kPort = "port";

} // namespace

MidiTimeCodeController::MidiTimeCodeController(const std::string& settingsPath)
    : settingsFile_(std::make_unique<vesk_midi::SettingsFile>(settingsPath))
{
    const std::optional<rapidjson::Document> settings = settingsFile_->Read();
    if (!settings)
        return;
    bool skipped = false;
    // A member that is absent keeps its default without a report; only one with an unusable value
    // counts as skipped. Each is judged by itself, so a bad frame rate does not lose the port.
    if (auto active = settings->FindMember(kActive); active != settings->MemberEnd()) {
        if (active->value.IsBool())
            active_ = active->value.GetBool();
        else
            skipped = true;
    }
    if (auto rate = settings->FindMember(kFrameRate); rate != settings->MemberEnd()) {
        // The number is checked before the cast, so frameRate_ never takes an unknown value from
        // the file.
        if (rate->value.IsUint() && IsValidFrameRate(rate->value.GetUint()))
            frameRate_ = static_cast<FrameRate>(rate->value.GetUint());
        else
            skipped = true;
    }
    if (auto port = settings->FindMember(kPort); port != settings->MemberEnd()) {
        if (port->value.IsUint())
            outputPort_ = port->value.GetUint();
        else if (!port->value.IsNull())
            skipped = true;
    }
    if (skipped)
        settingsFile_->ReportDamaged("invalid values replaced by defaults");
}

MidiTimeCodeController::~MidiTimeCodeController() = default;

void MidiTimeCodeController::ActivateMidiTimeCode()
{
    std::lock_guard lock(mutex_);
    active_ = true;
    Save_();
}

void MidiTimeCodeController::CancelMidiTimeCode()
{
    std::lock_guard lock(mutex_);
    active_ = false;
    Save_();
}

bool MidiTimeCodeController::GetIsActive() const
{
    std::lock_guard lock(mutex_);
    return active_;
}

FrameRate MidiTimeCodeController::GetFrameRate() const
{
    std::lock_guard lock(mutex_);
    return frameRate_;
}

void MidiTimeCodeController::SetFrameRate(FrameRate rate)
{
    // Thrown before anything changes, so the old rate stays in memory and in the file.
    if (!IsValidFrameRate(rate))
        throw std::invalid_argument("Unknown frame rate " + std::to_string(static_cast<unsigned>(rate)));
    std::lock_guard lock(mutex_);
    frameRate_ = rate;
    Save_();
}

unsigned MidiTimeCodeController::GetOutputPortIndex() const
{
    std::lock_guard lock(mutex_);
    // The result 0 can mean port 0 or no choice; GetHasOutputPortIndex tells them apart.
    return outputPort_.value_or(0);
}

void MidiTimeCodeController::SetOutputPortIndex(unsigned index)
{
    std::lock_guard lock(mutex_);
    outputPort_ = index;
    Save_();
}

bool MidiTimeCodeController::GetHasOutputPortIndex() const
{
    std::lock_guard lock(mutex_);
    return outputPort_.has_value();
}

// No time code is produced, so there is nothing to stop.
void MidiTimeCodeController::PrepareForExit() {}
void MidiTimeCodeController::Shutdown() {}

// The caller holds mutex_. StringRef stores the keys without copying them, which suits these
// constants because they outlive the document.
void MidiTimeCodeController::Save_() const
{
    rapidjson::Document settings(rapidjson::kObjectType);
    auto& allocator = settings.GetAllocator();
    settings.AddMember(rapidjson::StringRef(kActive), active_, allocator);
    settings.AddMember(rapidjson::StringRef(kFrameRate), unsigned{frameRate_}, allocator);
    // A new Value is null, so an unset port is saved as null rather than as 0, which is a real
    // index.
    rapidjson::Value port;
    if (outputPort_)
        port.SetUint(*outputPort_);
    settings.AddMember(rapidjson::StringRef(kPort), port, allocator);
    settingsFile_->Write(settings);
}
