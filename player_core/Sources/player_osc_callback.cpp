/*
 * Supplies default construction, copying and destruction for cue receivers, plus a port setter
 * that ignores its argument unless overridden.
 */
#include "player_osc_callback.h"

namespace vesk {

PlayerOscCallback::PlayerOscCallback() = default;
PlayerOscCallback::PlayerOscCallback(const PlayerOscCallback& other) = default;
PlayerOscCallback& PlayerOscCallback::operator=(const PlayerOscCallback& other) = default;
PlayerOscCallback::~PlayerOscCallback() = default;

void PlayerOscCallback::SetDefaultDestinationPort(unsigned short) {}

} // namespace vesk
