#pragma once

namespace vesk::qt {

class VeskEventController;

// Connects the double click and the two-argument drag of a caesura, marker or symbol item to its
// controller and writes the item's position (timeline units at view scale 1.0).
void ConnectSinglePointItem(VeskEventController& controller, unsigned basePosition);

} // namespace vesk::qt
