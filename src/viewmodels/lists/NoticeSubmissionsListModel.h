#pragma once

#include "api/notices/ServerSubmissionData.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>

class GlobalRouter;
class InfoConnectionsModel;
class NetworkStateInteractor;
class NoticesInteractor;
class SettingsStore;

/**
 * The submissions of one notice, ten per page; opens a submission or starts a new one, and announces
 * the stored submission's id for the page to go on.
 */
class NoticeSubmissionsListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Roles {
        IdRole = Qt::UserRole + 1,
        NumberRole,
        ActorIdRole,
        StatusRole,
        CreatedAtRole,
        SentAtRole,
        CompletedAtRole,
        ApprovedAtRole,
        ConsiderationAtRole,
        DeliveredAtRole,
        RefusedAtRole,
        ConsiderationStatusRole,
        NoticeNameRole,
        FormNameRole,
    };

    static constexpr int pageSize = 10;

    /** The router is held for the pages to come; nothing uses it yet. */
    NoticeSubmissionsListModel(InfoConnectionsModel *infoConnectionsModel,
                               NetworkStateInteractor *networkStateInteractor, GlobalRouter *router,
                               NoticesInteractor *interactor, SettingsStore *settings, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void submissionDataLoaded(const QString &submissionGuid);

public:
    /** Empties the rows and starts again from the first page; the notice stays. */
    Q_INVOKABLE void reset();
    /** The sign-in session changed: no row and no notice stay, and no page asked for before is taken. */
    void forgetSignedInData();
    // Rows or dimensions outside the lists give 0 or empty texts, with a warning for the texts.
    Q_INVOKABLE int dimensionsCount(int index) const;
    Q_INVOKABLE QString dimensionName(int index, int dimensionIndex) const;
    Q_INVOKABLE QString dimensionValue(int index, int dimensionIndex) const;
    /** A row outside the list: a warning and no request. */
    Q_INVOKABLE void selectSubmission(int index);
    /** From a notification: any notice, the list untouched. */
    Q_INVOKABLE void selectSubmission(const QString &noticeKey, const QString &submissionId);
    Q_INVOKABLE void loadSubmissions(const QString &noticeKey);
    Q_INVOKABLE void loadSubmissionsNextPage();
    Q_INVOKABLE QString noticeKey() const { return m_noticeKey; }
    /** A new submission of the notice's first form. */
    Q_INVOKABLE void onAddSubmissionClicked();
    Q_INVOKABLE bool noticesVisibility() const;

private:
    /** An empty entry, with a warning, outside the lists. */
    ServerSubmissionDimensionData dimension(int index, int dimensionIndex) const;
    void requestPage(bool firstPage);
    /** Fetches and stores a submission; `listed` replies are dropped once the list shows another notice. */
    void openSubmission(const QString &noticeKey, const QString &submissionId, bool listed);
    bool networkAvailable();
    /** The success of opening or creating a submission: announced, then the busy indicator it showed is hidden. */
    std::function<void(const QString &)> submissionLoaded(const QString &noticeKey, bool listed);
    std::function<void(const QString &)> showingError();

    InfoConnectionsModel *m_infoConnectionsModel;
    NetworkStateInteractor *m_networkStateInteractor;
    GlobalRouter *m_router;
    NoticesInteractor *m_interactor;
    SettingsStore *m_settings;
    QList<ServerSubmissionData> m_submissions;
    QString m_noticeKey;
    int m_page = 1;
    // Grows with every reset: a page asked for before it belongs to rows no longer shown.
    int m_listGeneration = 0;
    // A page of these rows is asked for and not in yet: the next one is known once it is.
    bool m_pageOnItsWay = false;
};
