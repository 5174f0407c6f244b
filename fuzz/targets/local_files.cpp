// Files the program reads from the phone's storage: the offline cell data, a recording's subtitle
// file (read for the subtitles list of the task page) and the push service's application-id file.
// The input is written to a file and read by each.

#define TELVARION_FUZZ_NEEDS_ROOT
#include "FuzzTarget.h"

#include "app/CompositionRoot.h"
#include "app/Models.h"
#include "app/NotificationsController.h"
#include "device/position/ReaderBinMLS.h"
#include "viewmodels/lists/SubtitlesModel.h"
#include "viewmodels/tasks/SystemModel.h"

#include <QFile>
#include <QTemporaryDir>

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
}
