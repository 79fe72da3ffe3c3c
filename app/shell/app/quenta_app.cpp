/*
 * Runs the whole program inside the base constructor, over a new QuentaPlayerFactory.
 */
#include "app/quenta_app.h"

#include "factory/quenta_player_factory.h"

namespace vesk::qt {

QuentaApp::QuentaApp(int& argc, char** argv)
    : MusicalApp(argc, argv, std::make_unique<QuentaPlayerFactory>())
{
}

} // namespace vesk::qt
