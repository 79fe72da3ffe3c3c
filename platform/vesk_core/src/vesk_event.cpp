/*
 * Holds one event with its code, start and end ticks, id and several kinds of value. The
 * constructor with arguments and the setters keep one rule: an event whose code is not paired has
 * an end of 0. Length, output and comparison read through the accessors and build on that rule.
 */
#include "vesk_core/vesk_event.h"

#include <sstream>

#include "vesk_core/codes.h"

namespace cmn {

VeskEvent::VeskEvent() = default;

// An end passed for an unpaired code is dropped without an error.
VeskEvent::VeskEvent(uint8_t code, uint32_t start, uint32_t end, std::string id)
    : code_(code)
    , start_(start)
    , end_(IsPairedCode(code) ? end : 0)
    , id_(std::move(id))
{
}

VeskEvent::~VeskEvent() = default;

uint32_t VeskEvent::abs_time() const
{
    return start();
}
uint8_t VeskEvent::code() const
{
    return code_;
}
uint32_t VeskEvent::start() const
{
    return start_;
}
uint32_t VeskEvent::end() const
{
    return end_;
}
std::string VeskEvent::value() const
{
    return text_;
}
int VeskEvent::int_value() const
{
    return int_;
}
double VeskEvent::float_value() const
{
    return float_;
}
uint32_t VeskEvent::VersionTarget() const
{
    return versionTarget_;
}
const CL::OscProperties& VeskEvent::osc_properties() const
{
    return osc_;
}
const CL::SfxProperties& VeskEvent::sfx_properties() const
{
    return sfx_;
}
std::string VeskEvent::EventId() const
{
    return id_;
}

uint32_t VeskEvent::GetLengthTicks() const
{
    // Start 100 and end 340 give 240. An end at or before the start gives 0, as the unsigned
    // subtraction would otherwise wrap.
    if (!IsPairedEvent() || end() <= start()) {
        return 0;
    }
    return end() - start();
}

bool VeskEvent::IsPairedEvent() const
{
    return IsPairedCode(code());
}

// Decides which events keep an end: the constructor, set_end, set_code and GetLengthTicks all
// depend on this list.
bool VeskEvent::IsPairedCode(uint8_t code)
{
    switch (code) {
    case 64:
    case 65:
    case 66:
    case 67:
    case 68:
    case 76:
    case 77:
    case 82:
        return true;
    default:
        return false;
    }
}

void VeskEvent::WriteString(std::ostream& os) const
{
    const std::string name = codes::EditNameOrEmpty(code());
    os << (name.empty() ? std::string("Event") : name) << " id=\"" << EventId() << "\" start=" << start()
       << " end=" << end() << " int=" << int_value() << " float=" << float_value() << " value=\"" << value()
       << "\"";
}

void VeskEvent::WriteString(kit::CoutBuffer& b) const
{
    // Goes through the std::ostream overload, so both outputs carry the same text.
    std::ostringstream line;
    WriteString(line);
    b << line.str();
}

std::unique_ptr<VeskEvent> VeskEvent::Clone() const
{
    return std::unique_ptr<VeskEvent>(new VeskEvent(*this));
}

// The id counts too, so events alike in everything else still differ by id. The float value is
// compared exactly, without a tolerance.
bool VeskEvent::operator==(const VeskEvent& other) const
{
    return code() == other.code() && start() == other.start() && end() == other.end() &&
           EventId() == other.EventId() && value() == other.value() && int_value() == other.int_value() &&
           float_value() == other.float_value() && VersionTarget() == other.VersionTarget() &&
           osc_properties() == other.osc_properties() && sfx_properties() == other.sfx_properties();
}

bool VeskEvent::operator!=(const VeskEvent& other) const
{
    return !(*this == other);
}

// Leaves the end where it is, so moving the start changes the length of a paired event.
void VeskEvent::set_start(uint32_t tick)
{
    start_ = tick;
}

// Ignored for an unpaired code, so when an event becomes paired, set the code before the end.
void VeskEvent::set_end(uint32_t tick)
{
    if (IsPairedCode(code_)) {
        end_ = tick;
    }
}

void VeskEvent::set_value(const std::string& text)
{
    text_ = text;
}
void VeskEvent::set_int_value(int value)
{
    int_ = value;
}
void VeskEvent::set_float_value(double value)
{
    float_ = value;
}
void VeskEvent::set_osc_properties(const CL::OscProperties& properties)
{
    osc_ = properties;
}
void VeskEvent::set_sfx_properties(const CL::SfxProperties& properties)
{
    sfx_ = properties;
}
void VeskEvent::set_event_id(const std::string& id)
{
    id_ = id;
}

// Passing through an unpaired code loses the end: going from 64 to 70 and back to 64 leaves it at
// 0.
void VeskEvent::set_code(uint8_t code)
{
    code_ = code;
    if (!IsPairedCode(code_)) {
        end_ = 0;
    }
}

void VeskEvent::set_version_target(uint32_t target)
{
    versionTarget_ = target;
}

} // namespace cmn
