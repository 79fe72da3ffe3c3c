#include "main_window_fixture.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QTest>

#include "vesk_core/gui_dispatcher.h"

namespace vesk::shell_test {

namespace {

ProductConstants TestProduct()
{
    ProductConstants product;
    product.displayName = QStringLiteral("Quenta");
    product.folderName = QStringLiteral("quenta");
    product.productType = 2;
    product.showFade = true;
    product.showMixer = true;
    product.oscEnable = false;
    return product;
}

} // namespace

MainWindowTest::MainWindowTest()
    : factory_(TestProduct())
{
    // The settings folder lies in the test area, never in the user's.
    QStandardPaths::setTestModeEnabled(true);
    engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
    controller_ = std::make_unique<qt::MusicalMainController>(&engine_, &factory_,
                                                              QString::fromStdString(show_.Path()));
    DeliverReports();
    Player().Record().Clear();
}

MainWindowTest::~MainWindowTest()
{
    CloseWindow();
}

void MainWindowTest::CloseWindow()
{
    controller_.reset();
    // What the window left to deleteLater goes before the engine: its animations would otherwise
    // run on over the engine's remains.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

bool MainWindowTest::WaitForProperty(const char* name, const QVariant& expected)
{
    return QTest::qWaitFor([&] { return Window()->property(name) == expected; }, 5000);
}

void MainWindowTest::DeliverReports()
{
    notify::GuiDispatcherFlushForTesting();
    QCoreApplication::processEvents();
}

} // namespace vesk::shell_test
