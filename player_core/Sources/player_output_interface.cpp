/*
 * Defines the virtual destructor that lets players be destroyed through this interface.
 */
#include "player_output_interface.h"

namespace vesk_audio {

PlayerOutputInterface::~PlayerOutputInterface() = default;

} // namespace vesk_audio
