/*
 * Copies ALSA's PCM hints into DeviceHint values, so the result does not depend on memory that
 * ALSA allocated.
 */
#include "alsa_device_hints.h"

#include <alsa/asoundlib.h>

#include <cstdlib>
#include <memory>

namespace vesk::audio {

namespace {

// A hint field as ALSA hands it over (allocated with malloc), or nothing.
std::optional<std::string> HintField(const void* hint, const char* field)
{
    // The deleter is free because the string came from malloc; it is not called for a null
    // pointer.
    const std::unique_ptr<char, decltype(&std::free)> value(snd_device_name_get_hint(hint, field),
                                                            &std::free);
    if (!value)
        return std::nullopt;
    return std::string(value.get());
}

} // namespace

std::vector<DeviceHint> ReadAlsaPcmHints()
{
    void** hints = nullptr;
    if (snd_device_name_hint(-1, "pcm", &hints) < 0 || hints == nullptr)
        return {};
    std::vector<DeviceHint> result;
    // A null pointer marks the end of the array.
    for (void** hint = hints; *hint != nullptr; ++hint)
        result.push_back(
            DeviceHint{HintField(*hint, "NAME"), HintField(*hint, "DESC"), HintField(*hint, "IOID")});
    // Every field has been copied by now, so the array can go.
    snd_device_name_free_hint(hints);
    return result;
}

} // namespace vesk::audio
