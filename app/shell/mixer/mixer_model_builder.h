#pragma once

#include <QString>

#include <map>
#include <memory>

#include "mixer/mixer_model.h"
#include "mixer/string_value_list_model.h"

class QuentaInterface;

namespace vesk::qt {

// A choice list with one row per entry of the map, in the map's (name) order.
std::unique_ptr<StringValueListModel> MakeChoiceList(const std::map<QString, int>& programsByName);

// The current song's mixer as the player holds it: the tracks in ascending number, the vocal
// ones in "Vocal Parts", the others in "Instruments"; a section without tracks is left out. The
// percussion track (9) chooses from the drum kits, every other track from the instruments; the
// lists are not owned by the model. Each section's switches show whether all its tracks are
// muted or soloed.
std::unique_ptr<MixerModel> BuildMixerModel(QuentaInterface& player, StringValueListModel* instruments,
                                            StringValueListModel* drumKits);

} // namespace vesk::qt
