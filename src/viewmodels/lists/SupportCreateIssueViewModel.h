#pragma once

#include "api/support/ReportRequest.h"
#include "api/support/SupportProject.h"
#include "model/content/attachments/SupportAttachmentItem.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QVector>

#include <functional>

class GlobalRouter;
class InfoConnectionsModel;
class QDeviceInfo;
class SettingsStore;
class SupportInteractor;
class SupportListModel;
class VersionInteractor;

/**
 * The page of a new support issue: project, topic, description and contacts, pictures to attach,
 * and the report sent once the pictures are uploaded.
 */
class SupportCreateIssueViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList issueProjectTypeNames READ issueProjectTypeNames NOTIFY issueProjectTypesUpdated)
    Q_PROPERTY(QStringList issueTypeNames READ issueTypeNames NOTIFY issueTypesUpdated)
    Q_PROPERTY(int attachmentsCount READ attachmentsCount NOTIFY attachmentsCountChanged)

public:
    /** Asks the user for pictures and hands their paths over; may never call back. */
    using PicturePicker = std::function<void(const std::function<void(const QStringList &paths)> &)>;

    /** Without a picker the phone's gallery is not available and nothing is attached. */
    SupportCreateIssueViewModel(SupportInteractor *support, VersionInteractor *version, SettingsStore *settings,
                                GlobalRouter *router, QDeviceInfo *deviceInfo, SupportListModel *supportList,
                                const PicturePicker &picturePicker, InfoConnectionsModel *info,
                                QObject *parent = nullptr);

    /** A fresh report on the catalogue the support list loaded last. */
    Q_INVOKABLE void updateData();
    /** The sign-in session changed: nothing typed, chosen or attached for an issue stays. */
    void forgetSignedInData();
    /** Checks the report, uploads the pictures not yet sent, then sends the report. */
    Q_INVOKABLE void sendReport();
    Q_INVOKABLE QStringList issueProjectTypeNames() const;
    /** A new project drops the topic chosen before. */
    Q_INVOKABLE void setIssueProjectType(int index);
    Q_INVOKABLE QStringList issueTypeNames() const;
    Q_INVOKABLE void setIssueType(int index);
    Q_INVOKABLE QString appInfo() const;
    Q_INVOKABLE void setDescription(const QString &description);
    Q_INVOKABLE void openGallery();
    Q_INVOKABLE void setEmail(const QString &email);
    Q_INVOKABLE void setPhoneContact(const QString &phoneContact);
    Q_INVOKABLE void setTelegramContact(const QString &telegramContact);
    Q_INVOKABLE int attachmentsCount() const;
    Q_INVOKABLE QString attachmentPath(int index) const;

signals:
    void issueProjectTypesUpdated();
    void issueTypesUpdated();
    void attachmentsCountChanged();

private:
    void setTopics(const QList<SupportTopic> &topics);
    void sendWithUploaded(const QList<SupportAttachmentItem> &uploaded);

    SupportInteractor *m_support;
    VersionInteractor *m_version;
    SettingsStore *m_settings;
    GlobalRouter *m_router;
    QDeviceInfo *m_deviceInfo;
    SupportListModel *m_supportList;
    PicturePicker m_picturePicker;
    InfoConnectionsModel *m_info;
    QVector<SupportProject> m_projects;
    QVector<SupportTopic> m_topics;
    QList<SupportAttachmentItem> m_attachments;
    ReportRequest m_report;
};
