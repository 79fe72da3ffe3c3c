#pragma once

#include <string>
#include <vector>

namespace vesk::editing_test {

// The editing notifications of the registry in the order they came, each with its flag value
// ("editModelChangeLogNeedsSave=1") or its name alone for the selection.
class NotificationLog {
public:
    NotificationLog();
    ~NotificationLog();
    NotificationLog(const NotificationLog&) = delete;
    NotificationLog& operator=(const NotificationLog&) = delete;

    std::vector<std::string> Take();

private:
    std::vector<std::string> entries_;
};

} // namespace vesk::editing_test
