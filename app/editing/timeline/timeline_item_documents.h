#pragma once

#include <string>

namespace vesk::qt {

// Resource URL of a timeline item's QML document.
inline std::string TimelineItemDocument(const std::string& fileName)
{
    return "qrc:/qt/qml/com/veskworks/musical_ui/qml/" + fileName;
}

} // namespace vesk::qt
