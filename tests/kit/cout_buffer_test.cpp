/*
 * Checks that a buffer collects formatted output and hands it to its target stream one whole line
 * at a time. The first test watches the target between insertions, the second lets several threads
 * write to one target.
 */
#include "kit/cout_buffer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

namespace {

TEST(CoutBuffer, WritesWholeLineAtEndlWithStreamFormatting)
{
    std::ostringstream target;
    kit::CoutBuffer buffer(target);
    buffer << "code " << std::hex << std::showbase << uint16_t(0x45);
    EXPECT_EQ(target.str(), "");
    // Format flags persist between insertions, so without this reset 12 would come out as 0xc.
    buffer << std::dec << std::noshowbase << " count " << 12 << ' ' << 1.5 << kit::endl;
    EXPECT_EQ(target.str(), "code 0x45 count 12 1.5\n");
    buffer << "next" << kit::endl;
    EXPECT_EQ(target.str(), "code 0x45 count 12 1.5\nnext\n");
}

TEST(CoutBuffer, LinesFromThreadsNeverInterleave)
{
    std::ostringstream target;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&target, t] {
            // Each thread has a buffer of its own; only the target is shared.
            kit::CoutBuffer buffer(target);
            for (int i = 0; i < 200; ++i)
                buffer << "thread " << t << " line " << i << kit::endl;
        });
    }
    for (auto& thread : threads)
        thread.join();
    std::istringstream lines(target.str());
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        EXPECT_THAT(line, testing::MatchesRegex("thread [0-3] line [0-9]+"));
    }
    // 4 threads times 200 lines: the pattern finds mixed lines, the count finds lost ones.
    EXPECT_EQ(count, 800);
}

} // namespace
