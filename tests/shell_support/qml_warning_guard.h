#pragma once

// Fails the running test on every QML warning, so a misspelt property, signal or object name in
// a document or a controller is caught. Install once in main, after the application exists.
namespace shell_test {

void InstallQmlWarningGuard();

} // namespace shell_test
