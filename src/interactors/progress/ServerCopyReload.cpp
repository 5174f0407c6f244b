/*
 * Joins what the open page wrote with the newer answers the server holds for the same execution.
 * reload reads the page's answers first and asks the server for its content. In one transaction it
 * then replaces the phone's rows with that copy, repeats the page's removals and additions of
 * chain instances on it, and writes the page's answers over it. Where the two cannot be joined,
 * the rollback brings the phone's rows back, and loaded gets a text saying that they will replace
 * the server's. An empty text means the joined copy was kept.
 */
#include "ServerCopyReload.h"

#include "business/task_progress/progress/TaskProgress.h"
#include "engine/answers/ValidationItem.h"
#include "interactors/SignedInAccount.h"
#include "interactors/progress/AnswerWrites.h"
#include "interactors/progress/AttachmentFiles.h"
#include "interactors/progress/ProgressText.h"
#include "interactors/progress/ServerCopyJoin.h"
#include "model/content/answers/AnsweredComponentData.h"
#include "network/ApiRepository.h"
#include "storage/dao/SqlTransaction.h"
#include "storage/database/UnsentExecutions.h"
#include "storage/facade/LocalStorage.h"

#include <QDebug>
#include <QList>
#include <QSet>

#include <algorithm>
#include <memory>

ServerCopyReload::ServerCopyReload(ApiRepository *api, LocalStorage *storage, SettingsStore *settings,
                                   TaskProgress *taskProgress, AnswerWrites *writes, AttachmentFiles *files)
    : m_api(api)
    , m_storage(storage)
    , m_settings(settings)
    , m_taskProgress(taskProgress)
    , m_writes(writes)
    , m_files(files)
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

QString ServerCopyReload::overUnsentText(int executionId)
{
    return ProgressText::text("На сервере более новые ответы по заданию №%1, принятые, когда на устройстве были "
                              "неотправленные ответы: их не соединить, поэтому отправляются ответы устройства, и они "
                              "заменят ответы сервера.")
        .arg(executionId);
}

QString ServerCopyReload::mayBeOwnText(int executionId)
{
    return ProgressText::text("На сервере ответы по заданию №%1, принятые, когда на устройстве были неотправленные "
                              "ответы; это могут быть и ответы, отправленные с этого устройства, когда связь "
                              "прервалась. Их не соединить, поэтому отправляются ответы устройства, и они заменят "
                              "ответы сервера.")
        .arg(executionId);
}

QString ServerCopyReload::blockedText(int executionId, const NewerServerCopies::Standing &standing)
{
    // Without overUnsent the obstacle is a change other than field answers and files. With it, the
    // newer answers met unsent ones on the phone, and a send whose reply was not heard means that
    // they may be the phone's own.
    if (!standing.overUnsent)
        return replacingText(executionId);
    return UnsentExecutions::unheardSend(executionId) ? mayBeOwnText(executionId) : overUnsentText(executionId);
}

QString ServerCopyReload::failedText(int executionId, const QString &reason)
{
    // The reason lands in brackets in mid-sentence, so it should be a short phrase without a
    // capital or full stop. It is filled in last, so a percent mark with a digit inside it is not
    // taken for a place to fill.
    return ProgressText::text("Ответы не отправлены: на сервере более новые ответы по заданию №%1, загрузить их не "
                              "удалось (%2). Ответы на устройстве не изменены; отправьте задание ещё раз.")
        .arg(executionId)
        .arg(reason);
}

QString ServerCopyReload::instanceGoneText(int executionId, const QStringList &chains)
{
    QStringList named;
    // A chain can come without a name, as ServerCopyJoin gives an empty one when the content does
    // not name it. Names A and an empty one read as «A», без названия.
    for (const QString &chain : chains)
        named << (chain.isEmpty() ? ProgressText::text("без названия") : QStringLiteral("«%1»").arg(chain));
    return ProgressText::text("На сервере более новые ответы по заданию №%1, и в них нет цепочки (%2), ответы которой "
                              "изменены на устройстве: отправляются ответы устройства с этой цепочкой, и они заменят "
                              "ответы сервера.")
        .arg(executionId)
        .arg(named.join(QStringLiteral(", ")));
}

void ServerCopyReload::reload(int executionId, const std::function<void(const QString &)> &loaded,
                              const ErrorCallback &error)
{
    const NewerServerCopies::Standing standing = standingOf(executionId);
    // Any other standing ends here, before the server is asked or a row is touched.
    if (standing.kind != NewerServerCopies::Standing::Kind::Reloadable) {
        error(NetworkFailure(blockedText(executionId, standing), NetworkFailure::Unsendable));
        return;
    }
    // The page's answers as stored now: they go over the server's copy once it is stored.
    const auto join = std::make_shared<ServerCopyJoin>(m_storage, standing, executionId);
    const SignedInAccount asked(m_settings);
    // Compared again in the reply to notice writes made meanwhile. An execution with no revision
    // here is turned away there too, as there is nothing to compare with.
    const boost::optional<qint64> revision = m_storage->executionRevision(executionId);
    // What the server listed when the copy was asked for (the completion a hold was made for, say) is no news once it
    // came; a list landing meanwhile may be.
    const qint64 listedWhenAsked = UnsentExecutions::listedCompletion(executionId);
    m_api->getExecution(
        executionId,
        [this, executionId, standing, join, asked, revision, listedWhenAsked, loaded, error](const ReserveData &content) {
            // The storage may belong to another account by now, so this is checked before anything
            // is read from it or written to it.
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
            // Chains that some component of the new content produces. Only the other chains can be
            // matched by place between the two copies; instances of these have to be found by the
            // uuids of their answers.
            QSet<int> producedChains;
            for (const ComponentParamsData &params : content.componentParams) {
                if (params.producedChainId)
                    producedChains.insert(*params.producedChainId);
            }
            QStringList gone;
            ServerCopyJoin::Places addedPlaces;
            // Kept apart from stored: stored turns false when a write fails, while this one says
            // that the writes went well but the page's instances have no sure place in the copy.
            bool unjoinable = false;
            QStringList released;
            SqlTransaction transaction;
            // The server's files the phone's answers name: those the copy no longer names go with their rows.
            const QList<int> serverFiles = m_storage->serverFilesNamed(executionId);
            // The order matters: the copy's rows go in first, the answered chains are built from
            // them, the page's instances are applied to those chains, and only then can it be told
            // which file rows nothing names any more. The first failure skips the rest. The
            // server's files were listed above because this call replaces the rows that name them.
            bool stored = m_storage->saveReserveData(content, nullptr, true, listedWhenAsked)
                && m_taskProgress->buildFirstAnsweredChains(executionId)
                && applyInstances(standing, producedChains, &addedPlaces, &unjoinable, &released)
                && m_storage->removeUnnamedFileRows(executionId, serverFiles, &released);
            if (stored && !unjoinable) {
                // place reads the copy from storage, so it has to run after the instances were
                // applied. It runs once, before the first answer is written, so gone is complete
                // by then.
                for (const ServerCopyJoin::Placed &answer : join->place(producedChains, addedPlaces, &gone)) {
                    // Rows the copy lacks are written before the answer that belongs in them. Once
                    // one write fails, stored stays false and the remaining answers are passed
                    // over.
                    stored = stored
                        && ((answer.missingQuestions.isEmpty() && answer.missingComponents.isEmpty())
                            || m_storage->saveAnsweredChain({}, answer.missingQuestions, answer.missingComponents))
                        && m_writes->saveAnswerAndRebuild(answer.key,
                                                          m_storage->createAnswer(answer.row, ValidationItem()));
                }
            }
            if (stored && !unjoinable && gone.isEmpty() && transaction.commit()) {
                // Only now that the copy is kept: rolled back, the rows would name files deleted.
                for (const QString &file : qAsConst(released))
                    m_files->removeUnnamedFile(file);
                loaded(QString());
                return;
            }
            transaction.rollback();
            // The chains built in memory from the copy rolled back are built again from what storage holds.
            if (!m_taskProgress->buildFirstAnsweredChains(executionId))
                qWarning() << "The answered chains of execution" << executionId << "were not built again";
            // A failed write takes precedence: when stored is false, the run ends below with an
            // error even if unjoinable is set. Here loaded is called and not error, since the
            // phone's rows can still go.
            if (stored && unjoinable) {
                qWarning() << "The instances the page added or removed in execution" << executionId
                           << "cannot be applied to the server's copy; the phone's rows go";
                loaded(replacingText(executionId));
                return;
            }
            if (stored) {
                // An instance the page wrote to is gone from the server's copy: the phone's answers go as it holds
                // them, instance included, with words that say so.
                qWarning() << "The server's copy of execution" << executionId << "lacks instances the page wrote to:"
                           << gone << "; the phone's rows go";
                loaded(instanceGoneText(executionId, gone));
                return;
            }
            // Reached only when a write failed. The rollback has already undone the copy, so the
            // phone's answers are as they were before the reload.
            qWarning() << "The server's copy of execution" << executionId << "was not stored: the phone's rows stay";
            error(NetworkFailure(ProgressText::text("не удалось сохранить их на устройстве"), NetworkFailure::NotStored));
        },
        error);
}

// Repeats on the stored copy what the page did to chain instances. False means that a removal or
// an addition failed; an instance that cannot be applied sets unjoinable and still returns true.
// The caller owns the transaction and deletes the released files only after its commit.
bool ServerCopyReload::applyInstances(const NewerServerCopies::Standing &standing, const QSet<int> &producedChains,
                                      ServerCopyJoin::Places *addedPlaces, bool *unjoinable,
                                      QStringList *releasedFiles)
{
    for (const NewerServerCopies::Instance &instance : standing.instances) {
        // A manager inside a produced chain is itself part of an instance, and the same place in
        // the copy may hold a different one. All instances are checked before the first change.
        if (producedChains.contains(instance.manager.chainId)) {
            *unjoinable = true;
            return true;
        }
    }
    // Removed first: the places of those added follow the copy's own instances that stay.
    for (const NewerServerCopies::Instance &instance : standing.instances) {
        if (instance.added)
            continue;
        // The instance is recognised by the uuids of its answers, as its place may differ: the one
        // the page removed at place 1 may stand at 2 in the copy. The answers are read anew for
        // each instance because an earlier removal changes them.
        const QSet<QString> uuids(instance.uuids.cbegin(), instance.uuids.cend());
        boost::optional<int> position;
        for (const AnsweredComponentData &row : m_storage->getExecutionAnswers(instance.manager.executionId).components) {
            if (row.chainId == instance.chainId && uuids.contains(row.uuid))
                position = row.answeredPosition;
        }
        // The copy holds no answer of this instance, so there is nothing to remove.
        if (!position)
            continue;
        const QList<ProducedChainItem> chains = m_taskProgress->producedChains(instance.manager);
        const auto held = std::find_if(chains.cbegin(), chains.cend(), [&instance, &position](const ProducedChainItem &chain) {
            return chain.chainId == instance.chainId && chain.answeredPosition == *position;
        });
        // The chain and place must be among those this manager produces; otherwise the instance is
        // left alone.
        if (held == chains.cend())
            continue;
        // The files only the removed instance named go once the whole copy is kept.
        QStringList released;
        if (!m_taskProgress->removeProducedChain(instance.manager, *held, &released))
            return false;
        // Two removed instances may name the same file, which is listed once.
        for (const QString &file : qAsConst(released)) {
            if (!releasedFiles->contains(file))
                releasedFiles->append(file);
        }
    }
    for (const NewerServerCopies::Instance &instance : standing.instances) {
        if (!instance.added)
            continue;
        const boost::optional<QList<ProducedChainItem>> chains =
            m_taskProgress->addProducedChain(instance.manager, instance.chainId);
        // Without a list there is no place for the page's answers, so the whole reload fails.
        if (!chains || chains->isEmpty())
            return false;
        // The list can hold the manager's earlier instances too; the greatest in the order of
        // ProducedChainItem is taken for the one just added.
        const ProducedChainItem newest = *std::max_element(chains->cbegin(), chains->cend());
        // The key is the page's place and the value the copy's. If the page added an instance of
        // chain 7 at place 3 and the copy gave it 5, the key (7, 3) holds 5, and ServerCopyJoin
        // moves the answers written at 3 to 5.
        addedPlaces->insert(qMakePair(instance.chainId, instance.answeredPosition), newest.answeredPosition);
    }
    return true;
}
