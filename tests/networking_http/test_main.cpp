#include <QCoreApplication>
#include <QNetworkProxy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char* argv[])
{
    // The generic data location must never be the user's own.
    QTemporaryDir dataHome;
    setenv("XDG_DATA_HOME", dataHome.path().toUtf8().constData(), 1);
    QCoreApplication app(argc, argv);
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
