#pragma once

// Turns every QML warning into a test failure. Warnings a test expects (ignoreWarning) are
// swallowed by the test log as usual and fail nothing.
namespace vesk_ui_test {

// Call first thing in main: warnings before the test log runs are counted.
void installWarningGuard();

// Call from the event loop until it returns true: puts the guard over the test log's
// handler once the test log has installed it.
bool guardTestLog();

// Warnings seen outside the test log (while a document loads before the first test).
int unattributedWarnings();

} // namespace vesk_ui_test
