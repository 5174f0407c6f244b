#include "ServerCopyReload.h"

#include "business/task_progress/progress/TaskProgress.h"
#include "engine/answers/ValidationItem.h"
#include "interactors/SignedInAccount.h"
#include "interactors/progress/AnswerWrites.h"
#include "interactors/progress/ProgressText.h"
#include "model/content/answers/AnsweredComponentData.h"
#include "network/ApiRepository.h"
#include "storage/dao/SqlTransaction.h"
#include "storage/facade/LocalStorage.h"

#include <QDebug>
#include <QList>
#include <QPair>

ServerCopyReload::ServerCopyReload(ApiRepository *api, LocalStorage *storage, SettingsStore *settings,
                                   TaskProgress *taskProgress, AnswerWrites *writes)
    : m_api(api)
    , m_storage(storage)
    , m_settings(settings)
    , m_taskProgress(taskProgress)
    , m_writes(writes)
{
}

NewerServerCopies::Standing ServerCopyReload::standingOf(int executionId) const
{
    return NewerServerCopies::standingOf(executionId);
}

QString ServerCopyReload::replacingText(int executionId)
{
    return ProgressText::text("На сервере более новые ответы по заданию №%1, а на устройстве после этого изменены не "
                              "только ответы полей и файлы (цепочки, точки): их не соединить, поэтому отправляются "
                              "ответы устройства, и они заменят ответы сервера.")
        .arg(executionId);
}

QString ServerCopyReload::failedText(int executionId, const QString &reason)
{
    return ProgressText::text("Ответы не отправлены: на сервере более новые ответы по заданию №%1, загрузить их не "
                              "удалось (%2). Ответы на устройстве не изменены; отправьте задание ещё раз.")
        .arg(executionId)
        .arg(reason);
}

void ServerCopyReload::reload(int executionId, const std::function<void()> &success, const ErrorCallback &error)
{
    const NewerServerCopies::Standing standing = standingOf(executionId);
    if (standing.kind != NewerServerCopies::Standing::Kind::Reloadable) {
        error(NetworkFailure(replacingText(executionId), NetworkFailure::Unsendable));
        return;
    }
    // The page's answers as stored now: they go over the server's copy once it is stored.
    QList<QPair<ComponentIdItem, AnsweredComponentData>> kept;
    for (const ComponentIdItem &key : standing.pageAnswers) {
        const QList<AnsweredComponentData> rows =
            m_storage->getAnsweredComponent(key.executionId, key.chainId, key.answeredPosition, key.componentId);
        if (!rows.isEmpty())
            kept.append(qMakePair(key, rows.last()));
    }
    const SignedInAccount asked(m_settings);
    const boost::optional<qint64> revision = m_storage->executionRevision(executionId);
    m_api->getExecution(
        executionId,
        [this, executionId, kept, asked, revision, success, error](const ReserveData &content) {
            if (!asked.isCurrent()) {
                error(NetworkFailure(SignedInAccount::changedText(), NetworkFailure::AccountChanged));
                return;
            }
            // Written to while the content came: what was read to keep is not all the page holds.
            if (!revision || m_storage->executionRevision(executionId) != revision) {
                error(NetworkFailure(ProgressText::text("задание изменилось во время загрузки"),
                                     NetworkFailure::Busy));
                return;
            }
            SqlTransaction transaction;
            bool stored = m_storage->saveReserveData(content, nullptr, true)
                && m_taskProgress->buildFirstAnsweredChains(executionId);
            for (const auto &answer : kept) {
                stored = stored
                    && m_writes->saveAnswerAndRebuild(answer.first,
                                                      m_storage->createAnswer(answer.second, ValidationItem()));
            }
            if (stored && transaction.commit()) {
                success();
                return;
            }
            transaction.rollback();
            qWarning() << "The server's copy of execution" << executionId << "was not stored: the phone's rows stay";
            // The chains built in memory from the copy rolled back are built again from what storage holds.
            if (!m_taskProgress->buildFirstAnsweredChains(executionId))
                qWarning() << "The answered chains of execution" << executionId << "were not built again";
            error(NetworkFailure(ProgressText::text("не удалось сохранить их на устройстве"), NetworkFailure::NotStored));
        },
        error);
}
