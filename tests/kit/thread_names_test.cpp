/*
 * Checks that a thread's name is kept in full for the program and shortened for the system, that
 * names belong to single threads, and that the exception log path is shared by all of them.
 */
#include "kit/thread_names.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <thread>

namespace {

std::string osNameOfCurrentThread()
{
    char name[64] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return name;
}

TEST(ThreadNames, KeepsFullNameAndGivesTheSystemFifteenBytes)
{
    std::string full, os;
    // A thread of its own keeps the test runner's thread from being renamed.
    std::thread([&] {
        kit::threadNames.SetNameOfCurrentThread("update_generator");
        full = kit::threadNames.GetNameOfCurrentThread();
        os = osNameOfCurrentThread();
    }).join();
    EXPECT_EQ(full, "update_generator");
    EXPECT_EQ(os, "update_generato");
}

TEST(ThreadNames, NamesArePerThread)
{
    kit::threadNames.SetNameOfCurrentThread("Parent");
    std::thread([] { kit::threadNames.SetNameOfCurrentThread("GuiUpdate"); }).join();
    EXPECT_EQ(kit::threadNames.GetNameOfCurrentThread(), "Parent");
}

TEST(ThreadExceptionLogPath, IsProcessWide)
{
    kit::SetThreadExceptionLogPath("/settings/vesk.threaderr");
    std::string seen;
    // Read from another thread, as a per-thread setting would not be seen there.
    std::thread([&] { seen = kit::GetThreadExceptionLogPath(); }).join();
    EXPECT_EQ(seen, "/settings/vesk.threaderr");
}

} // namespace
