#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "kit/cout_buffer.h"
#include "vesk_core/event_properties.h"

namespace cmn {

// Base of every change-log event. Paired kinds span start..end; single-tick kinds keep end 0.
class VeskEvent {
public:
    virtual ~VeskEvent();

    virtual uint32_t abs_time() const;
    virtual uint8_t code() const;
    virtual uint32_t start() const;
    virtual uint32_t end() const;
    virtual std::string value() const;
    virtual int int_value() const;
    virtual double float_value() const;
    virtual uint32_t VersionTarget() const;
    virtual const CL::OscProperties& osc_properties() const;
    virtual const CL::SfxProperties& sfx_properties() const;
    virtual std::string EventId() const;
    virtual uint32_t GetLengthTicks() const;
    virtual bool IsPairedEvent() const;
    // One diagnostic line, no line end.
    virtual void WriteString(std::ostream& os) const;
    void WriteString(kit::CoutBuffer& b) const;
    virtual std::unique_ptr<VeskEvent> Clone() const;
    // Same kind, position, id and values.
    virtual bool operator==(const VeskEvent& other) const;
    bool operator!=(const VeskEvent& other) const;

    void set_start(uint32_t tick);
    // No effect on single-tick kinds.
    void set_end(uint32_t tick);
    void set_value(const std::string& text);
    void set_int_value(int value);
    void set_float_value(double value);
    void set_osc_properties(const CL::OscProperties& properties);
    void set_sfx_properties(const CL::SfxProperties& properties);
    void set_event_id(const std::string& id);
    void set_version_target(uint32_t target);

    // True for the codes of kinds that span a start and an end.
    static bool IsPairedCode(uint8_t code);

protected:
    VeskEvent();
    VeskEvent(uint8_t code, uint32_t start, uint32_t end, std::string id);
    VeskEvent(const VeskEvent&) = default;
    VeskEvent(VeskEvent&&) = default;
    VeskEvent& operator=(const VeskEvent&) = default;
    VeskEvent& operator=(VeskEvent&&) = default;

    void set_code(uint8_t code);

private:
    uint8_t code_ = 0;
    uint32_t start_ = 0;
    uint32_t end_ = 0;
    std::string id_;
    int int_ = 0;
    double float_ = 0.0;
    std::string text_;
    uint32_t versionTarget_ = 0;
    CL::OscProperties osc_;
    CL::SfxProperties sfx_;
};

} // namespace cmn
