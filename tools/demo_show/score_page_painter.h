#pragma once

#include <QByteArray>

#include "page_plan.h"

namespace demo {

// The page as PNG bytes: title, staves with time signatures, bar numbers and the tune, page number.
QByteArray PaintScorePage(const PagePlan& page);

} // namespace demo
