#pragma once

#include <string>
#include <vector>

#include "platform_testing/show_builder.h"

namespace demo {

// One printed score page: where it starts and which bars it shows.
struct PagePlan {
  std::string songNumber;
  std::string songTitle;
  int page = 1;
  int firstBar = 1;
  int lastBar = 1;
  int beatsPerBar = 4;
};

// Adds the demo show's four songs (music, tracks, click, pages) and returns the score's pages.
std::vector<PagePlan> AddDemoSongs(vesk::fixtures::ShowBuilder& show);

}  // namespace demo
