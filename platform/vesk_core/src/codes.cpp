/*
 * Lookup tables that turn event codes and MIDI status bytes into display names; the status keys
 * have a zero channel nibble.
 */
#include "vesk_core/codes.h"

namespace codes {

const std::map<uint8_t, std::string> editNameByVeskEventCode = {
    {64, "Vamp"},  {65, "Repeat"},  {66, "Cut"},     {67, "Transpose"}, {68, "TempoScale"},  {69, "Marker"},
    {76, "Click"}, {77, "Fermata"}, {78, "Caesura"}, {81, "Sfx"},       {82, "Ambient Sfx"}, {83, "OSC"},
};

// An unknown code gives an empty string, not an exception, so text can be built for codes outside
// the table.
std::string EditNameOrEmpty(uint8_t code)
{
    const auto found = editNameByVeskEventCode.find(code);
    return found == editNameByVeskEventCode.end() ? std::string() : found->second;
}

} // namespace codes

namespace std_midi::sb {

const std::map<uint8_t, std::string> status_names = {
    {0x80, "Note Off"},       {0x90, "Note On"},        {0xA0, "Poly Aftertouch"},
    {0xB0, "Control Change"}, {0xC0, "Program Change"}, {0xD0, "Channel Aftertouch"},
    {0xE0, "Pitch Bend"},
};

} // namespace std_midi::sb
