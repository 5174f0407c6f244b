/*
 * Fetches an execution's paper templates, turns a chosen one into an opened document and sends the
 * execution's backups. Loaded templates stay in m_templates, and the index-based methods read that
 * list, so a load has to succeed before a name can be shown or a template opened. Opening a
 * template and sending backups both start by uploading attachments and run their own request only
 * from the upload's success callback. The busy indicator spans such a whole chain and is hidden at
 * whichever step ends it. Replies hold a QPointer, so one arriving after this object is destroyed
 * leaves its members alone.
 */
#include "ExecutionPaperwork.h"

#include "common/pages/InfoConnectionsModel.h"
#include "interactors/async/GroupAsyncAction.h"
#include "interactors/NetworkStateInteractor.h"
#include "interactors/progress/TaskProgressInteractor.h"
#include "viewmodels/tasks/SystemModel.h"

#include <QDebug>
#include <QPointer>

// The collaborators are kept as plain pointers and are not deleted here. Replies use them for as
// long as this object lives, so they must outlive it.
ExecutionPaperwork::ExecutionPaperwork(NetworkStateInteractor *networkStateInteractor,
                                       TaskProgressInteractor *progressInteractor, SystemModel *systemModel,
                                       InfoConnectionsModel *infoConnectionsModel, QObject *parent)
    : QObject(parent)
    , m_networkStateInteractor(networkStateInteractor)
    , m_progressInteractor(progressInteractor)
    , m_systemModel(systemModel)
    , m_infoConnectionsModel(infoConnectionsModel)
{
}

void ExecutionPaperwork::loadTemplates(int executionId, const std::function<void()> &received)
{
    m_infoConnectionsModel->showBusyIndicatorUi();
    // The replies may run after this object is gone. A captured this would then dangle, whereas
    // the QPointer turns null and the callbacks return early.
    QPointer<ExecutionPaperwork> guard(this);
    m_progressInteractor->getPaperTemplates(
        executionId,
        [guard, received](const QList<PaperTemplateItem> &templates) {
            if (!guard)
                return;
            // The list is stored before received runs, so the callback can already ask for
            // templateCount and templateName.
            guard->m_templates = templates;
            guard->m_infoConnectionsModel->hideBusyIndicatorUi();
            if (received)
                received();
        },
        [guard](const NetworkFailure &failure) {
            if (!guard)
                return;
            // A failed load leaves m_templates as it was and does not run received. When the
            // account has changed, only the indicator is taken down and no message appears.
            guard->m_infoConnectionsModel->hideBusyIndicatorUi();
            if (failure.cause != NetworkFailure::AccountChanged)
                guard->m_infoConnectionsModel->showErrorMessageUi(failure.text);
        });
}

int ExecutionPaperwork::templateCount() const
{
    return m_templates.size();
}

// Gate for each index-based method: valid indexes run from 0 to size minus 1. With three templates
// held, 2 passes while 3 and -1 are logged and refused; an empty list refuses every index.
bool ExecutionPaperwork::hasTemplate(int index) const
{
    if (index >= 0 && index < m_templates.size())
        return true;
    qWarning() << "No paper template at" << index << "of" << m_templates.size();
    return false;
}

QString ExecutionPaperwork::templateName(int index) const
{
    if (!hasTemplate(index))
        return QString();
    // Built from the template list, the text member holds the template's name.
    return m_templates.at(index).url;
}

void ExecutionPaperwork::openTemplate(int executionId, int index)
{
    if (!hasTemplate(index))
        return;
    // The id is taken now because the list may be reloaded or cleared while the upload runs, after
    // which the same index could mean another template or none.
    const int templateId = m_templates.at(index).id;

    m_infoConnectionsModel->showBusyIndicatorUi();
    QPointer<ExecutionPaperwork> guard(this);
    // Shared ending for a failure of either step, the upload or the generation, so both hide the
    // indicator and word the message alike. It checks the guard itself, so callers need not do so
    // first.
    const auto fail = [guard, executionId](const NetworkFailure &failure) {
        if (!guard)
            return;
        guard->m_infoConnectionsModel->hideBusyIndicatorUi();
        // The task is the signed-out inspector's: nobody signed in since hears of it.
        if (failure.cause != NetworkFailure::AccountChanged)
            guard->m_infoConnectionsModel->showErrorMessageUi(
                tr("Не удалось загрузить печатные формы задачи №%1:%2").arg(executionId).arg(failure.text));
    };
    // Two requests in sequence: generation is asked for only once the upload has succeeded, and a
    // failed upload ends the chain. The indicator shown above stays up between them.
    m_progressInteractor->uploadAttachments(
        executionId, QString(), [] { qInfo() << "One attachment sent."; },
        [guard, executionId, templateId, fail] {
            if (!guard)
                return;
            guard->m_progressInteractor->sendGeneratePaperTemplate(
                executionId, templateId,
                [guard](const QString &url) {
                    if (!guard)
                        return;
                    // Last step of the chain. The indicator goes away before the file is handed to
                    // SystemModel, so it does not cover the download.
                    guard->m_infoConnectionsModel->hideBusyIndicatorUi();
                    guard->m_systemModel->downloadAndOpenFile(url);
                },
                fail);
        },
        [fail](const NetworkFailure &failure) {
            // Logged ahead of the guard check inside fail, so the log keeps the error even when
            // there is no screen left to tell.
            qWarning().noquote() << QStringLiteral("Attachments uploaded error with message - %1.").arg(failure.text);
            // Without the message the user would only see the indicator go away.
            fail(failure);
        });
}

// Afterwards hasTemplate refuses each index until another load fills the list.
void ExecutionPaperwork::forgetTemplates()
{
    m_templates.clear();
}

void ExecutionPaperwork::sendBackups(int executionId)
{
    // Checked before the indicator is shown, so this early return has nothing to hide.
    if (!m_networkStateInteractor->isNetworkAvailable()) {
        m_infoConnectionsModel->showErrorMessageUi(NetworkStateInteractor::noNetworkMessage());
        return;
    }
    m_infoConnectionsModel->showBusyIndicatorUi();
    QPointer<ExecutionPaperwork> guard(this);
    m_progressInteractor->uploadAttachments(
        executionId, QString(), [] { qInfo() << "One attachment sent"; },
        [guard, executionId] {
            if (!guard)
                return;
            // Runs only after the upload succeeded. The indicator is still up from the start of
            // sendBackups, so both callbacks below must hide it.
            guard->m_progressInteractor->sendBackups(
                executionId,
                [guard, executionId](bool success) {
                    qInfo().noquote() << QStringLiteral("Sending backups done. Server return: \"success: %1.\"")
                                             .arg(success ? 1 : 0);
                    if (!guard)
                        return;
                    guard->m_infoConnectionsModel->hideBusyIndicatorUi();
                    guard->m_infoConnectionsModel->showInfoMessageUi(
                        tr("Бэкап №%1 успешно отправлен.").arg(executionId));
                },
                [guard, executionId](const NetworkFailure &failure) {
                    qWarning().noquote() << QStringLiteral("Error while sending backups: %1").arg(failure.text);
                    if (!guard)
                        return;
                    guard->m_infoConnectionsModel->hideBusyIndicatorUi();
                    // The task is the signed-out inspector's: nobody signed in since hears of it.
                    if (failure.cause != NetworkFailure::AccountChanged)
                        guard->m_infoConnectionsModel->showErrorMessageUi(
                            tr("Не удалось отправить бэкап №%1:%2").arg(executionId).arg(failure.text));
                });
        },
        [guard](const NetworkFailure &failure) {
            const QString &message = failure.text;
            qWarning().noquote() << QStringLiteral("Attachments uploaded error with message - %1.").arg(message);
            if (!guard)
                return;
            guard->m_infoConnectionsModel->hideBusyIndicatorUi();
            if (failure.cause == NetworkFailure::AccountChanged)
                return;
            // A busy uploader is recognised by its message text alone, so GroupAsyncAction has to
            // deliver busyMessage unchanged for this branch to be taken. The user is then asked to
            // retry later instead of being shown a server error.
            if (message == GroupAsyncAction::busyMessage())
                guard->m_infoConnectionsModel->showErrorMessageUi(
                    tr("Отправка файлов уже идёт: бэкап не отправлен. Отправьте его ещё раз, когда она завершится."));
            else
                guard->m_infoConnectionsModel->showErrorMessageUi(
                    tr("Не удалось отправить бекап. Ошибка сервера %1").arg(message));
        });
}
