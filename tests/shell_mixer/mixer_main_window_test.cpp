// The mixer in the main window: made anew at every song the player loads, over the window's
// mixer view.

#include <QCoreApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "main_window/musical_main_controller.h"
#include "mixer/mixer_view_names.h"
#include "mixer_fixture.h"
#include "test_player_factory.h"
#include "vesk_core/gui_dispatcher.h"

namespace vesk::shell_test {

namespace {

// The dispatcher is flushed first so that processEvents also handles whatever the flush puts in
// Qt's queue.
void DeliverReports()
{
    notify::GuiDispatcherFlushForTesting();
    QCoreApplication::processEvents();
}

// Gives an empty list while the view has no model, so a waiting test simply polls again.
std::vector<QString> SectionNames(QObject* window)
{
    auto* view = window->property("mixerControl").value<QObject*>();
    auto* model =
        qobject_cast<qt::MixerModel*>(view->property(qt::MixerViewNames::kMixerModel).value<QObject*>());
    std::vector<QString> names;
    for (int row = 0; model != nullptr && row < model->rowCount(); ++row)
        names.push_back(model->SectionAt(row)->name);
    return names;
}

TEST(MixerInTheMainWindow, EverySongThePlayerLoadsRebuildsTheMixer)
{
    ShowFolder show(MixerShow());
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    MixerCountingFactory factory{/*oscEnable=*/false};
    {
        // The inner scope destroys the controller while the engine, factory and show it was given
        // are still alive.
        qt::MusicalMainController controller(&engine, &factory, QString::fromStdString(show.Path()));
        QObject* window = controller.GetQmlObject();
        DeliverReports();
        // The wait processes events and polls until the names match, for at most five seconds,
        // because the mixer need not be ready when the reports have been delivered.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return SectionNames(window) == std::vector<QString>{"Instruments", "Vocal Parts"};
            },
            5000));
        // How many mixers opening makes is left open; only the increase caused by the next song is
        // checked.
        const int madeAtOpen = factory.made;

        // Moves from song 1 to song 2, whose tracks are all vocal, so the "Instruments" section
        // must vanish.
        ASSERT_TRUE(QMetaObject::invokeMethod(window, "nextSong"));
        DeliverReports();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return SectionNames(window) == std::vector<QString>{"Vocal Parts"}; }, 5000));
        EXPECT_EQ(factory.made, madeAtOpen + 1);
    }
    // Runs the deletions the controller left pending while the engine still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

} // namespace vesk::shell_test
