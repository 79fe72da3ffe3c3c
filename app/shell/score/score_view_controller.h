#pragma once

// Controller of the main window's score view "ScoreView.qml" (the window's "scoreControl"): gives
// the view the pages of the show's score and keeps view and player in step both ways. The player's
// page reports turn the view's page (SetPage); a page the user asks for moves the player to its
// music (currentPageChanged_), and the view turns when the player reports the new page.
//
// Wraps the view without owning it; made anew at every show load. GUI thread only: LoadScore
// reads the archive on a thread of its own and hands the pages to the engine's score page provider
// when they are ready, and the view their image URLs; destroying the controller stops the reading
// and waits for it, which takes no longer than reading one block of the archive.

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "controller/qml_controller.h"

class Interface;
class QQmlEngine;

namespace vesk::qt {

class ScoreViewController : public QmlController {
    Q_OBJECT

public:
    ScoreViewController(QObject* scoreItem, std::shared_ptr<Interface> player, QQmlEngine* engine);
    ~ScoreViewController() override;

    // Starts reading the show's score archive; its pages reach the view once read. Without a score
    // (or with one that cannot be read or goes beyond what a printed score can be) the view shows
    // none.
    void LoadScore();
    // Shows the page, counted from 1.
    void SetPage(int pageNumber);

public slots:
    // Moves the player to the music of the page, counted from 1; playing on when it played. A page
    // the show has no position for ends it quietly (a paused player then stays paused).
    void currentPageChanged_(int newIndex);

private:
    void StopReading();
    void ShowPages(QList<QByteArray> images);

    std::shared_ptr<Interface> player_;
    // The pages' image URLs in page order, as the view holds them.
    QStringList imageList_;
    std::atomic<bool> stopReading_ = false;
    std::thread reader_;
};

} // namespace vesk::qt
