/*
 * Checks the tempo scale and transposition controls and their change counter, first at rest and
 * then with writer and reader threads running at once. The final values are predictable because
 * each control has a single writer.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "vesk_midi/user_controls.h"

namespace {

TEST(UserControlsTest, StartsNeutral)
{
    const UserControls controls;
    EXPECT_EQ(controls.GetTempoScale(), 1.0);
    EXPECT_EQ(controls.GetTransposition(), 0);
    EXPECT_EQ(controls.GetChangeCount(), 0u);
}

// One writer per control and two readers at once; under ThreadSanitizer this also checks that
// the controls may be shared without a lock.
TEST(UserControlsTest, ReadersSeeOnlyWrittenValuesWhileWritersRun)
{
    constexpr int kWrites = 20000;
    UserControls controls;
    std::atomic<bool> writing = true;
    std::atomic<int> strayValues = 0;

    std::vector<std::thread> readers;
    for (int r = 0; r < 2; ++r) {
        readers.emplace_back([&] {
            uint64_t lastCount = 0;
            while (writing) {
                const double scale = controls.GetTempoScale();
                const int semitones = controls.GetTransposition();
                const uint64_t count = controls.GetChangeCount();
                // Writers store only 1.0 or 0.5 and 0 down to -12, so anything else was never
                // written; the counter must not run backwards.
                if ((scale != 1.0 && scale != 0.5) || semitones < -12 || semitones > 0 || count < lastCount)
                    ++strayValues;
                lastCount = count;
            }
        });
    }
    std::thread tempo([&] {
        for (int i = 0; i < kWrites; ++i)
            controls.SetTempoScale(i % 2 ? 0.5 : 1.0);
    });
    std::thread transposition([&] {
        for (int i = 0; i < kWrites; ++i)
            controls.SetTransposition(-(i % 13));
    });
    // Readers are stopped only after both writers finish, so they watch the whole run.
    tempo.join();
    transposition.join();
    writing = false;
    for (std::thread& reader : readers)
        reader.join();

    EXPECT_EQ(strayValues, 0);
    // Writes that repeat the current value count too, such as each writer's first.
    EXPECT_EQ(controls.GetChangeCount(), 2u * kWrites);
    // The last i is 19999, which is odd, hence 0.5; 19999 % 13 is 5, hence -5 below.
    EXPECT_EQ(controls.GetTempoScale(), 0.5);
    EXPECT_EQ(controls.GetTransposition(), -((kWrites - 1) % 13));
}

} // namespace
