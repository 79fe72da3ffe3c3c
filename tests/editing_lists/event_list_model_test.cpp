// The event list's model keeps the rows an edit leaves alone: only the rows that differ are removed
// and inserted.

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "lists/event_info_item.h"
#include "lists/event_list_model.h"

namespace vesk::qt {
namespace {

// Rows differ only in their start and the end derived from it, so one number in the tables below
// stands for a whole row and equal numbers make equal rows.
EventInfoItem Row(uint32_t start)
{
    return {start, start + 480, 3, "2x", true};
}

TEST(EventListModelTest, NewRowsReplaceOnlyTheRowsThatDiffer)
{
    using Span = std::pair<int, int>;
    // A Span is the first and last row of one signal, both included. Removed spans count in the
    // old rows, inserted ones in the list as it stands once the removal is done.
    struct Case {
        const char* name;
        std::vector<uint32_t> before, after;
        std::vector<Span> removed, inserted;
    };
    // Going from 1, 2, 3 to 1, 9, 3 keeps both ends, removes row 1 and inserts a new row 1. With
    // twins the equal rows are matched from the front, so the added one is reported at row 2.
    const std::vector<Case> cases{
        {"unchanged", {1, 2, 3}, {1, 2, 3}, {}, {}},
        {"added in the middle", {1, 2, 3}, {1, 9, 2, 3}, {}, {{1, 1}}},
        {"deleted in the middle", {1, 2, 3}, {1, 3}, {{1, 1}}, {}},
        {"changed in the middle", {1, 2, 3}, {1, 9, 3}, {{1, 1}}, {{1, 1}}},
        {"all new", {1, 2}, {9}, {{0, 1}}, {{0, 0}}},
        {"from none", {}, {1, 2}, {}, {{0, 1}}},
        {"to none", {1, 2}, {}, {{0, 1}}, {}},
        {"a twin added", {1, 1}, {1, 1, 1}, {}, {{2, 2}}},
    };
    for (const Case& c : cases) {
        EventListModel model(nullptr);
        std::vector<EventInfoItem> before;
        for (uint32_t start : c.before)
            before.push_back(Row(start));
        model.SetItems(before);
        // Made after the first SetItems, so the signals of filling the model are not counted.
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

        std::vector<EventInfoItem> after;
        for (uint32_t start : c.after)
            after.push_back(Row(start));
        model.SetItems(after);

        std::vector<EventInfoItem> rows;
        for (int row = 0; row < model.rowCount(); ++row)
            rows.push_back(model.ItemAt(row));
        EXPECT_EQ(rows, after) << c.name;
        const auto spans = [](const QSignalSpy& spy) {
            std::vector<Span> result;
            // Argument 0 is the parent index; the first and last row follow it.
            for (const QList<QVariant>& signal : spy)
                result.emplace_back(signal.at(1).toInt(), signal.at(2).toInt());
            return result;
        };
        EXPECT_EQ(spans(removed), c.removed) << c.name;
        EXPECT_EQ(spans(inserted), c.inserted) << c.name;
        // A reset would also leave the right rows, so the comparison of rows alone would not
        // notice it.
        EXPECT_TRUE(resets.isEmpty()) << c.name;
    }
}

} // namespace
} // namespace vesk::qt
