#pragma once

#include <cstdint>
#include <string>

namespace vesk::osc {

// Argument type of a decoded OSC argument; the OSC type tag is given per value.
enum class OscParamType : std::int32_t {
    Unknown = 0,
    Int32 = 1,   // 'i'
    Float32 = 2, // 'f'
    String = 3,  // 's'
    Blob = 4,    // 'b'
};

// Maps an OSC type-tag character to its argument type.
OscParamType OscParamTypeFromTag(char tag);

// A decoded argument. The base conversions throw std::runtime_error.
class OscParam {
public:
    explicit OscParam(OscParamType type)
        : type(type)
    {
    }
    virtual ~OscParam() = default;

    virtual std::string toString() const;
    virtual std::int32_t toInt32() const;
    virtual float toFloat32() const;

    const OscParamType type;
};

class OscInt32 final : public OscParam {
public:
    explicit OscInt32(std::int32_t value)
        : OscParam(OscParamType::Int32)
        , value(value)
    {
    }

    std::string toString() const override;
    std::int32_t toInt32() const override;
    float toFloat32() const override;

    const std::int32_t value;
};

class OscFloat32 final : public OscParam {
public:
    explicit OscFloat32(float value)
        : OscParam(OscParamType::Float32)
        , value(value)
    {
    }

    std::string toString() const override;
    float toFloat32() const override;

    const float value;
};

class OscString final : public OscParam {
public:
    explicit OscString(std::string value)
        : OscParam(OscParamType::String)
        , value(std::move(value))
    {
    }

    std::string toString() const override;

    const std::string value;
};

} // namespace vesk::osc
