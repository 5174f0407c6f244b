#pragma once

#include "api/injunctions/ServerInjunctionData.h"

#include <QAbstractListModel>
#include <QList>

#include <functional>

class GlobalRouter;
class InfoConnectionsModel;
class InjunctionModel;
class InjunctionsListInteractor;
class NetworkStateInteractor;
class SettingsStore;

/**
 * The inspector's injunctions, those with violations still to fix first, then by nearness of the
 * planned fix date; hands the chosen one to the injunction card and marks it viewed.
 */
class InjunctionsListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum InjunctionState { NOT_FIXED = 0, AWAITING_EVALUATION = 1, FIXED = 2, SUCCESFULLY_APPEALED = 3 };
    Q_ENUM(InjunctionState)

    /** The roles the pages and the filter proxy read. */
    enum Roles {
        TotalViolationsCount = Qt::UserRole + 1,
        NotFixedViolationsCount,
        TypeOfControl,
        ErknmKnmId,
        PlannedFixDate,
        FakeRoleForHelp,
        Status,
        KnoName,
        TypeOfEvent,
        Address,
        PlannedDate,
        IssueDate,
        HaveAwaitingEvaluation,
        HaveFixed,
        HaveNotFixed,
        HaveSuccessfullyAppealed,
        FederalSubjectName,
        IsViewed,
    };

    InjunctionsListModel(InfoConnectionsModel *infoConnectionsModel, NetworkStateInteractor *networkStateInteractor,
                         GlobalRouter *router, InjunctionsListInteractor *interactor,
                         InjunctionModel *injunctionModel, SettingsStore *settings, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void injunctionsVisibilityChanged(bool visibility);
    void listUpdatedInBackground();

public slots:
    void loadInjunctions(bool blockInput = false, std::function<void()> onCompleteGetInjunctions = {});
    void checkHasNotFixedInjunctions();
    int checkNewInjunctionsCount();

private slots:
    void sortItems();
    void setInjunctionToViewed(int index);
    int notViewedInjunctionsCount();

public:
    Q_INVOKABLE void selectInjunction(int index);
    Q_INVOKABLE void selectInjunction(const QString &id);
    Q_INVOKABLE void reset();
    /**
     * Forgets the list and the unviewed count, drops a load under way and hides the injunctions entry
     * until a check for the new user shows it: another user signs in.
     */
    void clear();

private:
    void applyLoaded(const QList<ServerInjunctionData> &injunctions, bool blockInput,
                     const std::function<void()> &onComplete);
    void openRow(int row);

    InfoConnectionsModel *m_infoConnectionsModel;
    NetworkStateInteractor *m_networkStateInteractor;
    GlobalRouter *m_router;
    InjunctionsListInteractor *m_interactor;
    InjunctionModel *m_injunctionModel;
    SettingsStore *m_settings;
    QList<ServerInjunctionData> m_injunctions;
    bool m_isLoading = false;
    int m_notViewedCountOnReset = 0;
    // Bumped by clear: a reply of an earlier load is not this user's.
    int m_generation = 0;
};
