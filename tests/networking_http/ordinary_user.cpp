#include "ordinary_user.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <grp.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace vesk::fixtures {

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

// Exits the child at once when the ids cannot be dropped: the check must never run as root.
void DropToNobody()
{
    if (::setgroups(0, nullptr) != 0 || ::setresgid(kNoGroup, kNoGroup, kNoGroup) != 0 ||
        ::setresuid(kNobody, kNobody, kNobody) != 0 || ::geteuid() != kNobody) {
        std::perror("dropping to an ordinary user");
        std::_Exit(2);
    }
}

// The child's failures reach no listener: they go to standard error, which the parent shows, and
// set the exit status.
[[noreturn]] void RunAndExit(const std::function<void()>& check)
{
    ::testing::TestPartResultArray results;
    {
        const ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
        check();
    }
    bool failed = false;
    for (int i = 0; i < results.size(); ++i) {
        failed = failed || results.GetTestPartResult(i).failed();
        std::cerr << results.GetTestPartResult(i) << std::endl;
    }
    std::cout.flush();
    // As GoogleTest's own child ends: nothing the test program set up is taken down.
    std::_Exit(failed ? 1 : 0);
}

} // namespace

void RunAsOrdinaryUser(const std::function<void()>& check)
{
    if (::geteuid() != 0) {
        check();
        return;
    }
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            DropToNobody();
            RunAndExit(check);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

} // namespace vesk::fixtures
