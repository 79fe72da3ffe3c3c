#pragma once

#include <QMetaType>

#include <cstdint>
#include <string>

namespace vesk::qt {

// One row of the marker list: the marker's name, the bar text of its tick, and its tick. Travels
// in signals from the marker list through the edit controller to the main window.
struct MarkerInfoItem {
    std::string name;
    std::string location;
    uint32_t tick = 0;

    bool operator==(const MarkerInfoItem& other) const = default;
};

} // namespace vesk::qt

Q_DECLARE_METATYPE(vesk::qt::MarkerInfoItem)
