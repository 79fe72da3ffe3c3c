#pragma once

// Names that every edit tool window (a document built on EditTool around a BarAndBeatPanel)
// declares and the edit tool controllers use. Names of the panel itself and of EditTool are in
// the component library's headers.

namespace vesk::qt::ToolWindowNames {

inline constexpr char kBarAndBeatPanel[] = "barAndBeatPanel";
inline constexpr char kInShift[] = "inShift";
inline constexpr char kInShiftMin[] = "inShiftMin";
inline constexpr char kInShiftMax[] = "inShiftMax";
inline constexpr char kInShiftEnabled[] = "inShiftEnabled";
inline constexpr char kIntValue[] = "intValue";
inline constexpr char kValue[] = "value";
inline constexpr char kStrValue[] = "strValue";

} // namespace vesk::qt::ToolWindowNames
