// The system's real-time calls: sched_setscheduler, setrlimit and RTKit over the D-Bus system bus.
#include <dbus/dbus.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>

#include <iostream>
#include <memory>

#include "real_time_priority.h"

namespace {

constexpr const char* kRtKitService = "org.freedesktop.RealtimeKit1";
constexpr const char* kRtKitPath = "/org/freedesktop/RealtimeKit1";
constexpr int kReplyTimeoutMs = 1000;

// A private libdbus connection must be closed before its last reference goes; dropping the
// reference alone is not enough, while a shared connection must not be closed at all. This deleter
// therefore fits only what SystemBus returns.
struct ConnectionCloser {
    void operator()(DBusConnection* connection) const
    {
        dbus_connection_close(connection);
        dbus_connection_unref(connection);
    }
};
struct MessageUnref {
    void operator()(DBusMessage* message) const { dbus_message_unref(message); }
};
using Connection = std::unique_ptr<DBusConnection, ConnectionCloser>;
using Message = std::unique_ptr<DBusMessage, MessageUnref>;

// A private connection to the system bus; null without one.
Connection SystemBus()
{
    // libdbus wants the error initialised before the call and freed after it. Its text is not
    // read: the null connection alone tells the caller that there is no bus.
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* connection = dbus_bus_get_private(DBUS_BUS_SYSTEM, &error);
    dbus_error_free(&error);
    if (connection == nullptr)
        return nullptr;
    // Connections made by dbus_bus_get_private end the process by default when the bus goes away;
    // a player must outlive that.
    dbus_connection_set_exit_on_disconnect(connection, FALSE);
    return Connection(connection);
}

// Sends the request and blocks for at most kReplyTimeoutMs. A timeout, a lost connection and an
// error reply all come back as null. The request stays the caller's to release.
Message Call(DBusConnection* connection, DBusMessage* request)
{
    DBusError error;
    dbus_error_init(&error);
    DBusMessage* reply =
        dbus_connection_send_with_reply_and_block(connection, request, kReplyTimeoutMs, &error);
    dbus_error_free(&error);
    return Message(reply);
}

// An integer property of RTKit.
std::optional<int64_t> RtKitProperty(DBusConnection* connection, const char* name)
{
    const Message request(
        dbus_message_new_method_call(kRtKitService, kRtKitPath, "org.freedesktop.DBus.Properties", "Get"));
    if (!request)
        return std::nullopt;
    // dbus_message_append_args reads a string through the address of its pointer, so the constant
    // needs a variable of its own.
    const char* interface = kRtKitService;
    dbus_message_append_args(request.get(), DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &name,
                             DBUS_TYPE_INVALID);
    const Message reply = Call(connection, request.get());
    DBusMessageIter iter;
    // Get wraps the property's value in a variant, which has to be entered with a second iterator
    // before the number can be read.
    if (!reply || !dbus_message_iter_init(reply.get(), &iter) ||
        dbus_message_iter_get_arg_type(&iter) != DBUS_TYPE_VARIANT)
        return std::nullopt;
    DBusMessageIter value;
    dbus_message_iter_recurse(&iter, &value);
    // Both integer widths are accepted and widened to 64 bits; a property of another type counts
    // as absent.
    if (dbus_message_iter_get_arg_type(&value) == DBUS_TYPE_INT32) {
        dbus_int32_t number = 0;
        dbus_message_iter_get_basic(&value, &number);
        return number;
    }
    if (dbus_message_iter_get_arg_type(&value) == DBUS_TYPE_INT64) {
        dbus_int64_t number = 0;
        dbus_message_iter_get_basic(&value, &number);
        return number;
    }
    return std::nullopt;
}

// Works on the calling thread only. pthread_setschedparam returns the error number itself, 0 for
// success, and does not report through errno.
int SetFifo(int priority)
{
    sched_param param{};
    param.sched_priority = priority;
    return pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
}

// Both properties are asked over one connection, and one missing value discards the other: a limit
// is usable only as a pair.
std::optional<RtKitLimits> RtKitLimitsFromBus()
{
    const Connection bus = SystemBus();
    if (!bus)
        return std::nullopt;
    const std::optional<int64_t> priority = RtKitProperty(bus.get(), "MaxRealtimePriority");
    const std::optional<int64_t> cpu = RtKitProperty(bus.get(), "RTTimeUSecMax");
    if (!priority || !cpu)
        return std::nullopt;
    return RtKitLimits{static_cast<int>(*priority), *cpu};
}

bool LimitRealTimeCpu(int64_t microseconds)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_RTTIME, &limit) != 0)
        return false;
    const auto most = static_cast<rlim_t>(microseconds);
    // A hard limit that is already as strict stays as it is: with 100000 in force, a request for
    // 200000 changes nothing and succeeds. An unlimited process goes on to get 200000.
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max <= most)
        return true;
    // Soft and hard limit are lowered together; without privileges a process cannot raise its hard
    // limit again.
    limit.rlim_cur = most;
    limit.rlim_max = most;
    return setrlimit(RLIMIT_RTTIME, &limit) == 0;
}

bool RtKitMakeRealTime(uint64_t threadId, int priority)
{
    const Connection bus = SystemBus();
    if (!bus)
        return false;
    const Message request(
        dbus_message_new_method_call(kRtKitService, kRtKitPath, kRtKitService, "MakeThreadRealtime"));
    if (!request)
        return false;
    // The arguments are read through pointers by their D-Bus type codes, so these variables must
    // have exactly 64 and 32 bits.
    const dbus_uint64_t thread = threadId;
    const dbus_uint32_t level = static_cast<dbus_uint32_t>(priority);
    dbus_message_append_args(request.get(), DBUS_TYPE_UINT64, &thread, DBUS_TYPE_UINT32, &level,
                             DBUS_TYPE_INVALID);
    const Message reply = Call(bus.get(), request.get());
    return reply && dbus_message_get_type(reply.get()) == DBUS_MESSAGE_TYPE_METHOD_RETURN;
}

void ReportOnStandardError(const std::string& line)
{
    std::cerr << line << std::endl;
}

} // namespace

RealTimePriority& ProcessRealTimePriority()
{
    // Built on the first call, which C++ makes safe between threads. The functions are passed by
    // position, so their order matters.
    static RealTimePriority priority(RealTimeCalls{SetFifo, RtKitLimitsFromBus, LimitRealTimeCpu,
                                                   RtKitMakeRealTime, ReportOnStandardError});
    return priority;
}
