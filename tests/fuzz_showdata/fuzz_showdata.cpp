#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "platform_testing/base64.h"
#include "vesk_core/midi_file.h"
#include "vesk_core/show_data.h"

namespace {

// A song whose MIDI file is the input, so the timeline and track building see arbitrary files.
std::string ShowWithMidi(std::span<const uint8_t> midi)
{
    return "{\"format\":1,\"songs\":[{\"number\":\"1\",\"bar_labels\":[[2,\"2a\"]],\"pages\":[[0,1]],"
           "\"tracks\":[{\"channel\":3}],\"midi\":\"" +
           vesk::fixtures::Base64(midi) + "\"}]}";
}

} // namespace

// The first byte picks the reader; only std::runtime_error counts as a clean refusal.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::span<const uint8_t> rest(data + 1, size - 1);
    try {
        switch (data[0] % 3) {
        case 0:
            vesk_midi::ReadMidiFile(rest);
            break;
        case 1:
            vesk_midi::ShowData::FromJson(std::string(rest.begin(), rest.end()));
            break;
        default:
            vesk_midi::ShowData::FromJson(ShowWithMidi(rest));
            break;
        }
    } catch (const std::runtime_error&) {
    }
    return 0;
}
