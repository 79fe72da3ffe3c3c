// The download window's progress account: which reports pass the 100 ms throttle and what the
// totals read (every report counts), with the time given by the test.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "download/download_progress_record.h"

namespace {

using vesk::qt::DownloadProgressRecord;
using namespace std::chrono_literals;

// Feeds a progress record with hand-made reports, each carrying its own time, and compares what
// the record lets through. The table test sends the reports of a case in order to one fresh
// record, because each answer depends on the reports before it. The other tests cover files that
// are stored whole and reports made before the total is known. The tests read no clock: times are
// offsets from a default time point that serves as the moment of creation.
struct Report {
    std::string file;
    uint64_t received;
    uint64_t size;
    std::chrono::milliseconds at; // after the record's creation
    // The totals passed on (bytes done), or nothing when the report is dropped.
    std::optional<uint64_t> expectedDone;
};

TEST(DownloadProgressRecord, ThrottlesReportsAndCountsEveryByte)
{
    struct Case {
        const char* name;
        uint64_t total;
        std::vector<Report> reports;
    };
    // The received figure is a file's running sum, not an increment: 10, 40 and 70 for one file
    // end as 70. In the burst case b's dropped 50 is still added to a's 100, giving 150 at 200 ms.
    // A report exactly 100 ms after creation or after the last one passed goes through.
    const std::vector<Case> cases = {
        {"a file of unknown size changes nothing",
         1000,
         {{"a", 10, 0, 200ms, std::nullopt}, {"a", 20, 100, 200ms, 20}}},
        {"within 100 ms of creation reports are dropped", 1000, {{"a", 10, 100, 50ms, std::nullopt}}},
        {"a report 50 ms after the last is dropped, one 150 ms after carries the difference",
         1000,
         {{"a", 10, 100, 100ms, 10}, {"a", 40, 100, 150ms, std::nullopt}, {"a", 70, 100, 250ms, 70}}},
        {"several files add up",
         300,
         {{"a", 50, 100, 100ms, 50}, {"b", 30, 200, 200ms, 80}, {"a", 100, 100, 300ms, 130}}},
        {"files reporting in the same bursts all count, though one report of each burst passes",
         400,
         {{"a", 50, 200, 100ms, 50},
          {"b", 50, 200, 101ms, std::nullopt},
          {"a", 100, 200, 200ms, 150},
          {"b", 100, 200, 201ms, std::nullopt},
          {"a", 200, 200, 300ms, 300},
          {"b", 200, 200, 301ms, std::nullopt}}},
        {"a dropped report still counts, though its file reports no more",
         150,
         {{"a", 10, 100, 100ms, 10}, {"b", 50, 50, 150ms, std::nullopt}, {"a", 100, 100, 250ms, 150}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto created = DownloadProgressRecord::Clock::time_point{};
        DownloadProgressRecord record(created);
        record.SetBytesTotal(c.total);
        for (const Report& r : c.reports) {
            const auto passed = record.Report(r.file, r.received, r.size, created + r.at);
            // Ends the test on a mismatch, so the expected value can be dereferenced below
            // whenever a report has passed.
            ASSERT_EQ(passed.has_value(), r.expectedDone.has_value()) << r.file << " at " << r.at.count();
            if (!passed)
                continue;
            EXPECT_EQ(passed->fileReceived, r.received);
            EXPECT_EQ(passed->fileSize, r.size);
            ASSERT_TRUE(passed->total);
            EXPECT_EQ(passed->total->first, *r.expectedDone);
            EXPECT_EQ(passed->total->second, c.total);
        }
    }
}

TEST(DownloadProgressRecord, AStoredFileCountsWhole)
{
    const auto created = DownloadProgressRecord::Clock::time_point{};
    DownloadProgressRecord record(created);
    record.SetBytesTotal(300);
    ASSERT_TRUE(record.Report("a", 10, 100, created + 100ms));
    record.Stored("a", 100);
    // Storing replaces what was reported: a goes from 10 to its whole 100 and b from nothing to
    // 200, which makes 300. Adding a's size on top would read 310.
    record.Stored("b", 200); // a file that announced no length reports nothing before
    EXPECT_EQ(record.Totals(), std::make_pair(uint64_t{300}, uint64_t{300}));
}

TEST(DownloadProgressRecord, UntilTheTotalIsKnownFileReportsPassUnthrottled)
{
    const auto created = DownloadProgressRecord::Clock::time_point{};
    DownloadProgressRecord record(created);
    for (int i = 0; i < 3; ++i) {
        // Three reports 1 ms apart pass with 0, 10 and 20 bytes; each lacks totals, as there is
        // none to compare with yet.
        const auto passed = record.Report("a", 10 * i, 100, created + 100ms + std::chrono::milliseconds(i));
        ASSERT_TRUE(passed);
        EXPECT_FALSE(passed->total);
    }
    // Once known, the first report counts every byte the file has.
    record.SetBytesTotal(5'000'000'000);
    // Only 1 ms after the last report, yet it must pass: the reports made without a total do not
    // hold back the first one with totals.
    const auto passed = record.Report("a", 3'000'000'000, 4'000'000'000, created + 103ms);
    ASSERT_TRUE(passed && passed->total);
    EXPECT_EQ(passed->total->first, 3'000'000'000u);
    EXPECT_EQ(passed->total->second, 5'000'000'000u);
}

} // namespace
