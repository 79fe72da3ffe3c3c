#pragma once

#include <string>

namespace vesk {

// Opens a window of its own, without owner, title or buttons, showing the text in the component
// library's message box; the window deletes itself when the user closes it. GUI thread only.
void OpenReviewNotice(const std::string& text);

} // namespace vesk
