#pragma once

#include <QByteArray>
#include <QString>

namespace demo {

// What one printed page of the demo score shows.
struct ScorePageContent {
  QString songTitle;
  int pageNumber = 1;
  int firstBar = 1;
  int lastBar = 1;
  int beatsPerBar = 4;
};

// The page as PNG bytes: title, staves with bar lines and bar numbers, page number.
QByteArray PaintScorePage(const ScorePageContent& page);

}  // namespace demo
