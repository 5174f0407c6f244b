// Files the program reads from the phone's storage: the offline cell data, a recording's subtitle
// file (read for the subtitles list of the task page, and as the task page reads the subtitles of a
// task's recording once they have landed) and the push service's application-id file. The input is
// written to a file and read by each.

#define TELVARION_FUZZ_NEEDS_ROOT
#include "FuzzTarget.h"

#include "app/CompositionRoot.h"
#include "app/Models.h"
#include "app/NotificationsController.h"
#include "device/position/ReaderBinMLS.h"
#include "model/tasks/TaskItem.h"
#include "storage/repositories/TaskRepository.h"
#include "viewmodels/lists/SubtitlesModel.h"
#include "viewmodels/tasks/SystemModel.h"
#include "viewmodels/tasks/TaskModel.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int recordedTaskId = 11;

/**
 * A stored task with one recording whose subtitles come from a closed local port: selecting the task
 * starts their download, which fails and leaves a file already there as it is. Gives the path the
 * subtitles land at.
 */
QString recordedTaskSubtitlesPath()
{
    static QString path;
    if (!path.isEmpty())
        return path;
    TaskItem task;
    task.executionId = recordedTaskId;
    task.type = QStringLiteral("my");
    task.name = QStringLiteral("recorded");
    task.acceptanceData = ServerAcceptanceData({ServerAcceptanceFileData(
        QStringLiteral("http://127.0.0.1:1/recording.mp4"), QStringLiteral("recording"),
        QStringLiteral("http://127.0.0.1:1/recording.srt"), 0, QStringLiteral("video"), boost::none)});
    TELVARION_FUZZ_REQUIRE_WRITTEN(fuzzRoot().taskRepository()->saveTasks({task}));
    Models *models = fuzzRoot().models();
    models->taskModel()->selectTask(recordedTaskId);
    path = models->systemModel()->downloadedFilePath();
    fuzzProcessEvents();
    return path;
}

/** The subtitles of the selected task's recording, as the task page asks for them, read out row by row. */
void showRecordingSubtitles(const QByteArray &input)
{
    const QString path = recordedTaskSubtitlesPath();
    if (path.isEmpty())
        return;
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(input) != input.size())
            return;
    }
    Models *models = fuzzRoot().models();
    // Selecting again forgets the subtitles read for the previous input.
    models->taskModel()->selectTask(recordedTaskId);
    if (models->taskModel()->updateVksFileSubtitles(0)) {
        SubtitlesModel *shown = models->subtitlesModel();
        for (int row = 0; row < shown->rowCount(); ++row) {
            for (const int role : shown->roleNames().keys())
                (void)shown->data(shown->index(row), role);
        }
    }
    fuzzProcessEvents();
}

} // namespace

TELVARION_FUZZ_TARGET(local_files)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("input"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(input) != input.size())
            return;
    }

    const CellTablePtr cells = ReaderBinMLS().readBinFile(QFile::encodeName(path).toStdString());
    if (cells) {
        for (const auto &cell : *cells)
            (void)cell;
    }

    Models *models = fuzzRoot().models();
    QList<SubtitleItem> subtitles;
    if (models->systemModel()->parseSubtitles(path, subtitles)) {
        SubtitlesModel *shown = models->subtitlesModel();
        shown->setSubtitles(subtitles);
        for (int row = 0; row < shown->rowCount(); ++row) {
            for (const int role : shown->roleNames().keys())
                (void)shown->data(shown->index(row), role);
        }
    }

    (void)NotificationsController::readApplicationId(path);

    showRecordingSubtitles(input);
}
