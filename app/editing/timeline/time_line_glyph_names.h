#pragma once

// Names in TimeLineGlyph.qml that TimeLineGlyphController uses.

namespace vesk::qt::TimeLineGlyphNames {

inline constexpr char kEnableOsc[] = "enableOsc";
inline constexpr char kGlyphPath[] = "glyphPath";

} // namespace vesk::qt::TimeLineGlyphNames
