#pragma once

#include "model/tasks/documents/PaperTemplateItem.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class InfoConnectionsModel;
class NetworkStateInteractor;
class SystemModel;
class TaskProgressInteractor;

/**
 * The open execution's paper work asked from the execution screen: its paper templates (listed, then generated
 * after its unsent files and opened) and its backups. The screen checks the gates (network, Wi-Fi, an open
 * execution) and hands the execution over; a reply of an ended sign-in tells nobody.
 */
class ExecutionPaperwork : public QObject
{
    Q_OBJECT

public:
    ExecutionPaperwork(NetworkStateInteractor *networkStateInteractor, TaskProgressInteractor *progressInteractor,
                       SystemModel *systemModel, InfoConnectionsModel *infoConnectionsModel,
                       QObject *parent = nullptr);

    /** Lists the execution's templates; `received` runs once they are held. */
    void loadTemplates(int executionId, const std::function<void()> &received);
    int templateCount() const;
    /** The name of the template at `index`, or empty with a warning when there is none. */
    QString templateName(int index) const;
    /** Whether a template is held at `index`; a warning when none is. */
    bool hasTemplate(int index) const;
    /** Uploads the execution's unsent files, generates the template at `index` and opens the document. */
    void openTemplate(int executionId, int index);
    void forgetTemplates();

    /** Uploads the execution's unsent files, then its backups. */
    void sendBackups(int executionId);

private:
    NetworkStateInteractor *m_networkStateInteractor;
    TaskProgressInteractor *m_progressInteractor;
    SystemModel *m_systemModel;
    InfoConnectionsModel *m_infoConnectionsModel;
    QList<PaperTemplateItem> m_templates;
};
