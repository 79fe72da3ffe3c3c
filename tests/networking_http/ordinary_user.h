#pragma once

#include <functional>

namespace vesk::fixtures {

// Runs the check as an ordinary user, so that the system's permission checks apply to it. When the
// tests run as root, the check runs in a death-test child (the test program started again, in
// GoogleTest's threadsafe style) that first drops its supplementary groups, group and user to
// nobody's; else it runs here. Its failures fail the calling test.
void RunAsOrdinaryUser(const std::function<void()>& check);

} // namespace vesk::fixtures
