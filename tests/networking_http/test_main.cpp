#include <QCoreApplication>
#include <QNetworkProxy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

int main(int argc, char* argv[])
{
    testing::InitGoogleTest(&argc, argv);
    // The generic data location must never be the user's own. A death test's child, which ends
    // without removing anything, keeps the one of the test that started it.
    std::optional<QTemporaryDir> dataHome;
    if (GTEST_FLAG_GET(internal_run_death_test).empty()) {
        dataHome.emplace();
        setenv("XDG_DATA_HOME", dataHome->path().toUtf8().constData(), 1);
    }
    QCoreApplication app(argc, argv);
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    return RUN_ALL_TESTS();
}
