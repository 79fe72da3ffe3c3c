#include "vesk_core/sequence.h"

namespace cmn {

VESKSequence::~VESKSequence() = default;

} // namespace cmn
