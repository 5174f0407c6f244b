#include "QueuedSendCheck.h"

#include "api/answers/ServerAnswersRequest.h"
#include "common/constants/TaskKinds.h"
#include "interactors/SignedInAccount.h"
#include "interactors/progress/ProgressText.h"
#include "model/content/ReserveData.h"
#include "model/tasks/TaskItem.h"
#include "network/ApiRepository.h"
#include "storage/database/NewerServerCopies.h"
#include "storage/database/UnsentExecutions.h"
#include "storage/repositories/TaskRepository.h"

#include <QDebug>
#include <QSet>
#include <QVariantList>
#include <QVariantMap>

#include <algorithm>

namespace {

QString markOf(const QString &uuid, qint64 endTime)
{
    return QStringLiteral("%1 %2").arg(uuid).arg(endTime);
}

// Every component the body gives an answer, a chain manager's instances inside its answer included.
void collectMarks(const QVariant &value, QStringList *marks)
{
    if (value.type() == QVariant::List) {
        for (const QVariant &element : value.toList())
            collectMarks(element, marks);
        return;
    }
    if (value.type() != QVariant::Map)
        return;
    const QVariantMap map = value.toMap();
    const QVariant answer = map.value(QStringLiteral("answer"));
    const QString uuid = map.value(QStringLiteral("uuid")).toString();
    if (!uuid.isEmpty() && answer.isValid() && !answer.isNull())
        marks->append(markOf(uuid, map.value(QStringLiteral("end_time")).toLongLong()));
    for (const QVariant &inner : map)
        collectMarks(inner, marks);
}

NetworkFailure notStoredFailure()
{
    return NetworkFailure(ProgressText::text("не удалось записать на устройстве, что на сервере более новые ответы"),
                          NetworkFailure::NotStored);
}

} // namespace

QueuedSendCheck::QueuedSendCheck(ApiRepository *api, TaskRepository *tasks, SettingsStore *settings)
    : m_api(api)
    , m_tasks(tasks)
    , m_settings(settings)
{
}

QStringList QueuedSendCheck::sentMarks(const ServerAnswersRequest &answers)
{
    QStringList marks;
    collectMarks(answers.toVariantMap(), &marks);
    marks.sort();
    marks.removeDuplicates();
    return marks;
}

namespace {

/** The marks of every answer the server's copy holds. */
QSet<QString> copyMarks(const ReserveData &copy)
{
    QSet<QString> held;
    for (const SelectedComponentData &component : copy.selectedComponents) {
        if (!component.uuid.isEmpty())
            held.insert(markOf(component.uuid, component.endTime));
    }
    return held;
}

/** The uuids of the marks. */
QSet<QString> uuidsOf(const QSet<QString> &marks)
{
    QSet<QString> uuids;
    for (const QString &mark : marks)
        uuids.insert(mark.section(QLatin1Char(' '), 0, 0));
    return uuids;
}

} // namespace

bool QueuedSendCheck::holdsOnly(const ReserveData &copy, const QStringList &marks)
{
    // Every answer of the try and nothing else: a copy without one of them is another phone's that cleared it, and
    // one with an answer more, or with one of the try's answers at another end time, is another phone's too.
    const QSet<QString> held = copyMarks(copy);
    return !held.isEmpty() && held == QSet<QString>(marks.cbegin(), marks.cend());
}

void QueuedSendCheck::check(int executionId, const KnownCallback &onKnown, const ErrorCallback &onError)
{
    const QList<TaskItem> stored = m_tasks->getTasksByExecutionId(executionId);
    if (executionId <= 0 || stored.isEmpty() || stored.first().taskSource != TaskSources::ourTasks) {
        onKnown(false, false);
        return;
    }
    const SignedInAccount asked(m_settings);
    ApiRepository *api = m_api;
    SettingsStore *settings = m_settings;
    m_api->getTaskShort(
        executionId,
        [api, settings, asked, executionId, onKnown, onError](const TaskItem &listed) {
            if (!asked.isCurrent()) {
                onError(NetworkFailure(SignedInAccount::changedText(), NetworkFailure::AccountChanged));
                return;
            }
            // Read when the reply came: an accepted send of the phone's own meanwhile is no news. A completion in
            // the very second of the phone's accepted send may be another phone's send taken then: only the copy
            // tells.
            const qint64 known = UnsentExecutions::knownCompletion(executionId);
            const bool sameSecond = listed.completionTime > 0 && listed.completionTime == known
                && UnsentExecutions::mayBeOwnAccepted(executionId, listed.completionTime);
            if (!sameSecond && (listed.completionTime <= 0 || listed.completionTime <= known)) {
                onKnown(false, false);
                return;
            }
            compareCopy(api, settings, executionId, listed.completionTime, onKnown, onError);
        },
        [executionId, onKnown, onError](const NetworkFailure &failure) {
            if (!failure.isRefused()) {
                onError(failure);
                return;
            }
            // A refusal says nothing of the server's copy: one recorded newer stays newer, and the phone's rows do not
            // go over it. Where nothing can be read of it, the answers' reply decides, as where none is recorded.
            if (NewerServerCopies::isRecorded(executionId).value_or(false)) {
                qWarning().noquote() << "The server did not give the task of execution" << executionId << "("
                                     << failure.text << "), which it is known to hold newer: held";
                if (!UnsentExecutions::holdForNewerCopy(executionId, 0)) {
                    onError(notStoredFailure());
                    return;
                }
                onKnown(true, bool(UnsentExecutions::unheardSend(executionId)));
                return;
            }
            qWarning().noquote() << "The server did not give the task of execution" << executionId << "("
                                 << failure.text << "): its answers' reply decides";
            onKnown(false, false);
        });
}

void QueuedSendCheck::compareCopy(ApiRepository *api, SettingsStore *settings, int executionId,
                                  qint64 listedCompletion, const KnownCallback &onKnown, const ErrorCallback &onError)
{
    const auto hold = [executionId, listedCompletion, onKnown, onError](bool mayBeOwn) {
        qInfo() << "The server took answers of queued execution" << executionId << "at" << listedCompletion
                << "since the phone took it (" << UnsentExecutions::knownCompletion(executionId)
                << "): held for the inspector's Send";
        if (!UnsentExecutions::holdForNewerCopy(executionId, listedCompletion)) {
            onError(notStoredFailure());
            return;
        }
        onKnown(true, mayBeOwn);
    };
    const QList<UnsentExecutions::SendTry> tries = UnsentExecutions::keptTries(executionId);
    if (tries.isEmpty()) {
        hold(false);
        return;
    }
    // Tries of this phone's went whose completion is not known (a link dropped after the server took one, a reply
    // that named no time, a second shared with another send): the server's copy tells whether the completion is one
    // of theirs.
    const SignedInAccount asked(settings);
    api->getExecution(
        executionId,
        [asked, executionId, listedCompletion, tries, onKnown, onError, hold](const ReserveData &copy) {
            if (!asked.isCurrent()) {
                onError(NetworkFailure(SignedInAccount::changedText(), NetworkFailure::AccountChanged));
                return;
            }
            const auto own = std::find_if(tries.cbegin(), tries.cend(), [&copy](const UnsentExecutions::SendTry &sent) {
                return holdsOnly(copy, sent.answers);
            });
            if (own == tries.cend()) {
                // A try the update made from what the phone held then cannot tell a change the phone made after that
                // send from another phone's: the same answers at other times may be either.
                const QSet<QString> held = uuidsOf(copyMarks(copy));
                const bool untold = std::any_of(tries.cbegin(), tries.cend(), [&held](const UnsentExecutions::SendTry &sent) {
                    return sent.leftByUpdate && !held.isEmpty()
                        && uuidsOf(QSet<QString>(sent.answers.cbegin(), sent.answers.cend())).contains(held);
                });
                if (untold) {
                    hold(true);
                    return;
                }
                // Whatever became of those tries, the server holds other answers over them now.
                if (!UnsentExecutions::forgetUnheardSend(executionId))
                    qWarning() << "The unheard sends of execution" << executionId << "were not forgotten";
                hold(false);
                return;
            }
            qInfo() << "The server's copy of queued execution" << executionId << "completed at" << listedCompletion
                    << "is this phone's send of revision" << own->revision << ": what was written since goes";
            if (!UnsentExecutions::recordAccepted(executionId, own->revision)
                || !UnsentExecutions::recordOwnCompletion(executionId, listedCompletion)) {
                onError(NetworkFailure(ProgressText::text("не удалось записать на устройстве, что сервер принял "
                                                          "отправленные ответы"),
                                       NetworkFailure::NotStored));
                return;
            }
            onKnown(false, false);
        },
        [executionId, onError, hold](const NetworkFailure &failure) {
            if (failure.isRefused()) {
                // The copy cannot be compared: the answers may be this phone's own, and only the Send, which says so,
                // sends them.
                qWarning().noquote() << "The server did not give the copy of queued execution" << executionId << "("
                                     << failure.text << "): held, its answers may be the phone's own";
                hold(true);
                return;
            }
            onError(failure);
        });
}
