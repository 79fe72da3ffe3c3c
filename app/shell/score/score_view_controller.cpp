#include "score/score_view_controller.h"

#include <QDebug>
#include <QDir>
#include <QMetaObject>
#include <QQmlEngine>
#include <QVariant>

#include <exception>
#include <utility>

#include "interface.h"
#include "kit/thread_names.h"
#include "score/score_archive.h"
#include "score/score_page_provider.h"
#include "score/score_view_names.h"

namespace vesk::qt {

using namespace ScoreViewNames;

ScoreViewController::ScoreViewController(QObject* scoreItem, std::shared_ptr<Interface> player,
                                         QQmlEngine* engine)
    : QmlController(scoreItem, engine)
    , player_(std::move(player))
{
    connect(scoreItem, kPageChanged, this, SLOT(currentPageChanged_(int)));
}

ScoreViewController::~ScoreViewController()
{
    StopReading();
}

void ScoreViewController::StopReading()
{
    if (!reader_.joinable())
        return;
    stopReading_ = true;
    reader_.join();
    stopReading_ = false;
}

void ScoreViewController::LoadScore()
{
    if (GetQmlObject() == nullptr)
        return;
    StopReading();
    const std::string fileName = player_->GetScoreFilename();
    if (fileName.empty()) {
        ShowPages({});
        return;
    }
    const std::string path = QDir(QString::fromStdString(player_->GetShowDirectory()))
                                 .filePath(QString::fromStdString(fileName))
                                 .toStdString();
    // The thread is joined before this controller goes, so the queued call never outlives it.
    reader_ = std::thread([this, path] {
        kit::threadNames.SetNameOfCurrentThread("ScoreReader");
        QList<QByteArray> images;
        try {
            images = ReadScoreFile(path, ScoreLimits{}, &stopReading_);
        } catch (const std::exception& e) {
            qWarning().noquote() << "Failed to read the score archive:" << e.what();
        }
        // A stopped read's pages are not wanted.
        if (stopReading_)
            return;
        QMetaObject::invokeMethod(
            this, [this, images = std::move(images)]() mutable { ShowPages(std::move(images)); },
            Qt::QueuedConnection);
    });
}

void ScoreViewController::ShowPages(QList<QByteArray> images)
{
    QObject* view = GetQmlObject();
    if (view == nullptr)
        return;
    // Without an engine of its own, the view's.
    QQmlEngine* engine = GetEngine() != nullptr ? GetEngine() : qmlEngine(view);
    imageList_ =
        engine != nullptr ? ScorePageProvider::Of(*engine)->SetPages(std::move(images)) : QStringList();
    // An empty list shows "Page 1 of 0"; no list at all shows "No Score".
    view->setProperty(kImageListModel, imageList_.isEmpty() ? QVariant() : QVariant(imageList_));
    // Once the view has taken the list in.
    QMetaObject::invokeMethod(view, kUpdateImages, Qt::QueuedConnection);
}

void ScoreViewController::SetPage(int pageNumber)
{
    if (QObject* view = GetQmlObject())
        view->setProperty(kCurrentIndex, pageNumber - 1);
}

void ScoreViewController::currentPageChanged_(int newIndex)
{
    if (!player_ || newIndex < 0)
        return;
    try {
        const bool wasPlaying = player_->GetIsPlaying();
        if (wasPlaying)
            player_->Pause(false);
        const auto [song, tick] = player_->LookupPage(static_cast<unsigned>(newIndex));
        if (song == player_->GetCurrentSongNumber())
            player_->Seek(tick);
        else
            player_->LoadSongAtTime(song, tick);
        // Playback reports its pages as it goes; a player at rest reports the new one now.
        if (wasPlaying)
            player_->Play();
        else
            player_->UpdateOnce();
    } catch (const std::exception&) {
        // A page without a position in the show: the player stays where it is.
    }
}

} // namespace vesk::qt
