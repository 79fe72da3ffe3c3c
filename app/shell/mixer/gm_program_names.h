#pragma once

#include <QString>
#include <map>

namespace vesk::qt {

// The 128 General MIDI melodic instruments by name, each with its program number (from 0).
std::map<QString, int> GmInstrumentsByName();
// The drum kits offered for the percussion track by name, each with its program number.
std::map<QString, int> GmDrumKitsByName();

} // namespace vesk::qt
