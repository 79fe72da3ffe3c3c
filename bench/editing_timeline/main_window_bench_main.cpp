// The main of a benchmark over the program's QML: on xcb under a private Xvfb, with the renderer a
// user gets (Qt Quick's default, OpenGL) or, with --software-renderer, Qt Quick's software backend;
// the QML modules linked in statically, the program's data and settings folders in a temporary home.
//   <benchmark> [--software-renderer] [benchmark's own options]

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickStyle>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "load_average.h"
#include "virtual_screen.h"

Q_IMPORT_QML_PLUGIN(com_veskworks_vesk_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_veskworks_musical_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_veskworks_quenta2_uiPlugin)

namespace {

const char* const kSoftwareRenderer = "--software-renderer";

// Takes the option out of the arguments; true when it was there.
bool TakeOption(int& argc, char** argv, const char* option)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], option) == 0) {
            std::memmove(argv + i, argv + i + 1, sizeof(char*) * static_cast<size_t>(argc - i));
            --argc;
            return true;
        }
    }
    return false;
}

// The OpenGL implementation Qt Quick's default renderer draws with on this display.
std::string OpenGlRenderer()
{
    QOpenGLContext context;
    QOffscreenSurface surface;
    surface.create();
    if (!context.create() || !context.makeCurrent(&surface))
        return "no OpenGL context";
    const auto* text = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    std::string renderer = text != nullptr ? text : "unknown";
    context.doneCurrent();
    return renderer;
}

} // namespace

int main(int argc, char** argv)
{
    const bool software = TakeOption(argc, argv, kSoftwareRenderer);
    const vesk::fixtures::VirtualScreen screen;
    if (!screen.Running()) {
        std::fprintf(stderr, "no virtual X server (Xvfb) could be started\n");
        return 1;
    }
    if (software)
        qputenv("QT_QUICK_BACKEND", "software");
    else
        qunsetenv("QT_QUICK_BACKEND");
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QGuiApplication app(argc, argv);
    benchmark::AddCustomContext("platform", "xcb on a private Xvfb (" + screen.Display() + ")");
    benchmark::AddCustomContext("renderer", software ? "Qt Quick's software backend"
                                                     : "Qt Quick's default, OpenGL: " + OpenGlRenderer());
    benchmark::AddCustomContext("load average at start", vesk::fixtures::LoadAverage());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("load average at the end %s\n", vesk::fixtures::LoadAverage().c_str());
    return 0;
}
