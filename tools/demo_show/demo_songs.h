#pragma once

#include <vector>

#include "page_plan.h"
#include "platform_testing/show_builder.h"

namespace demo {

// Adds the demo show's four songs (music, tracks, click, pages) and returns the score's pages.
std::vector<PagePlan> AddDemoSongs(vesk::fixtures::ShowBuilder& show);

} // namespace demo
