#pragma once

// Names in ScoreView.qml that ScoreViewController uses.

#include <QObject>

namespace vesk::qt::ScoreViewNames {

inline constexpr char kImageListModel[] = "imageListModel";
inline constexpr char kCurrentIndex[] = "currentIndex";
inline constexpr char kUpdateImages[] = "updateImages";

// Signals, as connect and QSignalSpy take them.
inline const char* const kPageChanged = SIGNAL(pageChanged(int));

} // namespace vesk::qt::ScoreViewNames
