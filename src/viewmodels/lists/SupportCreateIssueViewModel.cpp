/*
 * Collects a support report field by field and sends it in two steps: pictures first, then the
 * report with the ids the upload returned. The view picks projects and topics by index, and these
 * are turned into catalogue ids on selection, with -1 for no choice. The topics on offer are those
 * of the chosen project, so choosing a project replaces them. One busy indicator spans both
 * sending steps.
 */
#include "viewmodels/lists/SupportCreateIssueViewModel.h"

#include "common/pages/GlobalRouter.h"
#include "common/pages/InfoConnectionsModel.h"
#include "common/utils/DeviceUtils.h"
#include "interactors/VersionInteractor.h"
#include "interactors/support/SupportInteractor.h"
#include "storage/settings/SettingsStore.h"
#include "viewmodels/lists/SupportListModel.h"

#include <QDebug>
#include <QDeviceInfo>

// The objects passed in are kept as plain pointers and not deleted here, so they must outlive this
// one.
SupportCreateIssueViewModel::SupportCreateIssueViewModel(SupportInteractor *support, VersionInteractor *version,
                                                         SettingsStore *settings, GlobalRouter *router,
                                                         QDeviceInfo *deviceInfo, SupportListModel *supportList,
                                                         const PicturePicker &picturePicker,
                                                         InfoConnectionsModel *info, QObject *parent)
    : QObject(parent)
    , m_support(support)
    , m_version(version)
    , m_settings(settings)
    , m_router(router)
    , m_deviceInfo(deviceInfo)
    , m_supportList(supportList)
    , m_picturePicker(picturePicker)
    , m_info(info)
{
}

void SupportCreateIssueViewModel::updateData()
{
    // The whole report is replaced, so contacts and description go too, along with the chosen ids.
    m_report = ReportRequest();
    m_attachments.clear();
    emit attachmentsCountChanged();

    // The signal goes out for the emptied list and again for the filled one, so a bound view drops
    // its old entries before it reads the new.
    m_projects.clear();
    emit issueProjectTypesUpdated();
    for (const SupportProject &project : m_support->dimensions())
        m_projects.append(project);
    emit issueProjectTypesUpdated();

    // No project is chosen yet, so there are no topics to offer.
    setTopics({});
}

// Replaces only the topics on offer; the topic id in the report is left to the caller, which is
// why setIssueProjectType resets it separately.
void SupportCreateIssueViewModel::setTopics(const QList<SupportTopic> &topics)
{
    m_topics.clear();
    emit issueTypesUpdated();
    for (const SupportTopic &topic : topics)
        m_topics.append(topic);
    emit issueTypesUpdated();
}

QStringList SupportCreateIssueViewModel::issueProjectTypeNames() const
{
    QStringList names;
    for (const SupportProject &project : m_projects)
        names.append(project.name);
    return names;
}

void SupportCreateIssueViewModel::setIssueProjectType(int index)
{
    qDebug() << "Selected issue project updated with index:" << index;
    // A topic belongs to its project: the one chosen before would be sent with the wrong project.
    m_report.supportTopicId = -1;
    // The index counts in the order of issueProjectTypeNames. With three projects 0 to 2 select
    // one, while -1 or 3 clears the choice and the topics.
    if (index >= 0 && index < m_projects.size()) {
        m_report.supportProjectId = m_projects.at(index).id;
        setTopics(m_projects.at(index).topics);
    } else {
        m_report.supportProjectId = -1;
        setTopics({});
    }
}

QStringList SupportCreateIssueViewModel::issueTypeNames() const
{
    QStringList names;
    for (const SupportTopic &topic : m_topics)
        names.append(topic.name);
    return names;
}

void SupportCreateIssueViewModel::setIssueType(int index)
{
    qDebug() << "Selected issue topic updated with index:" << index;
    // The index refers to the topics of the project chosen now, so the project has to be set
    // first; with no project the list is empty and any index gives -1.
    m_report.supportTopicId = index >= 0 && index < m_topics.size() ? m_topics.at(index).id : -1;
}

// Builds the text from the current device and user at each call. The markers are numbered across
// the pieces, but each piece is filled on its own before they are joined, since arg replaces the
// lowest numbers present.
QString SupportCreateIssueViewModel::appInfo() const
{
    return QStringLiteral("%1\n").arg(tr("Версия мобильного приложения: ") + VersionInteractor::versionText())
           + QStringLiteral("%2 %3\n")
                 .arg(tr("Версия операционной системы: ") + deviceOperatingSystemName(*m_deviceInfo),
                      deviceOsVersion(*m_deviceInfo))
           + QStringLiteral("%4\n").arg(tr("Устройство: ") + deviceProductName(*m_deviceInfo))
           + QStringLiteral("%5\n").arg(tr("ID Пользователя: ") + m_support->agentId());
}

void SupportCreateIssueViewModel::setDescription(const QString &description)
{
    m_report.description = description;
}

void SupportCreateIssueViewModel::openGallery()
{
    // An empty std::function tests false; calling it would throw std::bad_function_call.
    if (!m_picturePicker) {
        qCritical() << "Picture gallery is not available on this platform";
        return;
    }
    m_picturePicker([this](const QStringList &paths) {
        // Each pick adds to the pictures already chosen, and the same path picked twice is listed
        // twice. The id stays 0 here; the ids for the report are taken from the list the upload
        // returns.
        for (const QString &path : paths)
            m_attachments.append(SupportAttachmentItem(0, path, QString()));
        emit attachmentsCountChanged();
    });
}

void SupportCreateIssueViewModel::setEmail(const QString &email)
{
    m_report.email = email;
}

void SupportCreateIssueViewModel::setPhoneContact(const QString &phoneContact)
{
    m_report.phoneNumber = phoneContact;
}

void SupportCreateIssueViewModel::setTelegramContact(const QString &telegramContact)
{
    m_report.telegram = telegramContact;
}

int SupportCreateIssueViewModel::attachmentsCount() const
{
    return m_attachments.size();
}

QString SupportCreateIssueViewModel::attachmentPath(int index) const
{
    if (index < 0 || index >= m_attachments.size()) {
        qWarning() << "Unreachable reached. Wrong index:" << index;
        return QString();
    }
    return m_attachments.at(index).filePath;
}

void SupportCreateIssueViewModel::sendReport()
{
    // All gaps are gathered before anything is shown, so the user sees them in one message: a
    // report with a project but neither topic nor description lists two. The contacts are not
    // required.
    QStringList missing;
    if (m_report.supportProjectId == -1)
        missing.append(tr("Проект не выбран."));
    if (m_report.supportTopicId == -1)
        missing.append(tr("Тематика не выбрана."));
    if (m_report.description.isEmpty())
        missing.append(tr("Описание не заполнено.\n"));
    if (!missing.isEmpty()) {
        m_info->showErrorMessageUi(tr("Не все обязательные компоненты заполнены:\n%1").arg(missing.join(QLatin1Char('\n'))));
        return;
    }

    // The indicator stays up when the upload succeeds, as the report is still to be sent; the
    // callbacks in sendWithUploaded take it down. A failed upload ends here and no report goes
    // out.
    m_info->showBusyIndicatorUi();
    m_support->uploadAttachments(
        m_attachments, [] { qInfo() << "One support attachment sent"; },
        [this](const QList<SupportAttachmentItem> &uploaded) { sendWithUploaded(uploaded); },
        [this](const QString &message) {
            m_info->hideBusyIndicatorUi();
            m_info->showErrorMessageUi(tr("Не удалось отправить аттачменты. Ошибка: %1").arg(message));
        });
}

// Second step of sendReport, run with the indicator already showing, so each outcome here has to
// hide it.
void SupportCreateIssueViewModel::sendWithUploaded(const QList<SupportAttachmentItem> &uploaded)
{
    // A retry uploads the pictures again: only this upload's ids may go with the report.
    m_report.attachmentIds.clear();
    for (const SupportAttachmentItem &item : uploaded)
        m_report.attachmentIds.append(item.id);
    const SupportSystemInfo facts(deviceOperatingSystemName(*m_deviceInfo), deviceOsVersion(*m_deviceInfo),
                                  m_settings->uniqueDeviceId(), VersionInteractor::versionText(),
                                  deviceProductName(*m_deviceInfo));
    m_support->sendReport(
        m_report, facts,
        [this] {
            m_info->hideBusyIndicatorUi();
            // Only success drops the pictures; after a failure the report and the pictures stay
            // for another try.
            m_attachments.clear();
            emit attachmentsCountChanged();
            m_info->showInfoMessageUi(tr("Заявка успешно отправлена"));
            emit m_router->pop(QStringLiteral("supportListPage"));
            // Runs after the interactor has reported success and copies its list of issues into
            // the list model; it starts no request itself.
            m_supportList->updateIssues();
        },
        [this](const QString &message) {
            m_info->hideBusyIndicatorUi();
            m_info->showErrorMessageUi(message);
        });
}

void SupportCreateIssueViewModel::forgetSignedInData()
{
    // All data is emptied before the first signal, so a handler run by any of the three finds
    // nothing of the earlier session.
    m_report = ReportRequest();
    m_attachments.clear();
    m_projects.clear();
    m_topics.clear();
    emit issueProjectTypesUpdated();
    emit issueTypesUpdated();
    emit attachmentsCountChanged();
}
