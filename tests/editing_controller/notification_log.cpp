/*
 * Records the editing notifications as text from construction to destruction, so that a test can
 * compare their order and values; Take hands over the entries so far and starts again from none.
 */
#include "notification_log.h"

#include <utility>

#include "vesk_core/callback_dispatcher.h"
#include "vesk_core/notify_names.h"

namespace vesk::editing_test {

NotificationLog::NotificationLog()
{
    using namespace notify::names;
    for (const std::string& flag : {editModelChangeLogNeedsSave, editModelChangeLogNeedsUpload}) {
        notify::callbackDispatcher.AddCallback(this, flag, [this, flag](void* payload) {
            // The payload is read during the callback, so no pointer to it is kept.
            entries_.push_back(flag + "=" + (*static_cast<bool*>(payload) ? "1" : "0"));
        });
    }
    notify::callbackDispatcher.AddCallback(this, editModelUpdatedSelectedVeskEvent, [this](void*) {
        entries_.push_back(editModelUpdatedSelectedVeskEvent);
    });
}

NotificationLog::~NotificationLog()
{
    // The callbacks hold this pointer and must not outlive the object.
    notify::callbackDispatcher.RemoveCallbacksForTarget(this);
}

std::vector<std::string> NotificationLog::Take()
{
    return std::exchange(entries_, {});
}

} // namespace vesk::editing_test
