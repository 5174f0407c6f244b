#pragma once

#include "viewmodels/components/BaseEditComponentViewModel.h"

#include "api/dimensions/VaskDimensionData.h"
#include "api/notifications/PagingResponse.h"
#include "model/params/blocks/ServerCollectionData.h"

#include <QList>
#include <QVariantMap>

class BaseExternalChoiceAnswer;
class InfoConnectionsModel;

/**
 * The base of the choice kinds whose values come page by page from a server collection: the loaded
 * values without two of one vask id, the rows the page draws, the search and paging, and the live
 * answer, the chosen values each as its whole JSON object.
 */
class BaseExternalChoiceViewModel : public BaseEditComponentViewModel
{
    Q_OBJECT
    Q_PROPERTY(QList<QVariantMap> answerLiveData READ answerLiveData NOTIFY answerLiveDataChanged)
    Q_PROPERTY(bool loadingIsOngoing READ loadingIsOngoing NOTIFY loadingIsOngoingChanged)

public:
    BaseExternalChoiceViewModel(const ComponentItem &item, const QuestionPath &path,
                                const QList<QVariantMap> &answerValues, TaskProgressInteractor *interactor,
                                ComponentsViewModel *componentsViewModel, TaskStateManager *taskStateManager,
                                InfoConnectionsModel *infoConnectionsModel);

    Q_INVOKABLE int screenValuesSize() const { return m_screenValues.size(); }
    Q_INVOKABLE QString screenValuesName(int index) const;
    Q_INVOKABLE QString screenVaskId(int index) const;
    /** The code as a base-10 number; 0 when it is not one. */
    Q_INVOKABLE int screenValuesCode(int index) const;
    Q_INVOKABLE bool screenValuesIsChecked(int index) const;
    /** A new search from the first page; sent even while another request is on its way. */
    Q_INVOKABLE void onQuerySearch(const QString &query);
    Q_INVOKABLE void updateVisibleLists();
    /** Empties the choice and saves; false when the empty choice was not stored. */
    Q_INVOKABLE bool onClearChoice();
    Q_INVOKABLE void loadMoreValues();
    /** The selection page opens: the live answer is kept for cancel, and the first page is asked for. */
    Q_INVOKABLE void loadStartPageValues();
    Q_INVOKABLE void removeNotCheckedLoadedValues();
    /** Back to the live answer of the moment the page opened; nothing is saved. */
    Q_INVOKABLE virtual void onCancelButtonClicked();
    Q_INVOKABLE virtual void onCheckedChooser(int pos) = 0;
    /** Applies the live answer, drops the unchosen loaded values and saves; an empty choice is stored too. */
    Q_INVOKABLE virtual void onSaveButtonClicked();

    [[nodiscard]] bool clearComponentItem() override { return onClearChoice(); }

public slots:
    virtual void setAnswerLiveData(int index) = 0;
    QList<QVariantMap> answerLiveData() const { return m_answerLiveData; }
    bool loadingIsOngoing() const { return m_loadingIsOngoing; }

signals:
    void answerLiveDataChanged();
    void loadingIsOngoingChanged();
    void elementsChanged();

protected:
    /** Copies the live answer into the record's answer when it is of the subclass's kind. */
    virtual void applyAnswerLiveData() = 0;
    /** The save button's save: the live answer applied, then stored. */
    void saveShownValue() override { onSaveButtonClicked(); }
    /** The collection, the loaded values and the live answer follow the new record's answer. */
    void takeComponentItem(const ComponentItem &item) override;
    /** The live answer: the chosen values, each as its whole JSON object. */
    QVariant shownValue() const override;
    /** The chosen values are chosen again over the new record's answer; a cancel comes back to them. */
    void showAgain(const QVariant &shown) override;

    /** The record's external choice answer; null without one. */
    BaseExternalChoiceAnswer *externalAnswer() const;
    /** The shown row at the index; null, with a warning, for an index no row has. */
    VaskDimensionData *screenRow(int index, const char *caller);
    const VaskDimensionData *screenRow(int index, const char *caller) const;
    /** Writes the live answer into the answer when it is of the kind. */
    void applyTo(int ownTypeId);

    QList<VaskDimensionData> m_screenValues;
    QList<QVariantMap> m_answerLiveData;

private:
    void takeCollection();
    /** Loaded values and live answer from the entries of an answer. */
    void rebuildFromEntries(const QList<QVariantMap> &entries);
    void requestValues(const QString &query, int page);
    bool isNewestRequest(int request) const;
    QList<VaskDimensionData> loadedValuesMarkedByAnswer() const;
    static QList<VaskDimensionData> chosenOnly(const QList<VaskDimensionData> &values);
    void onValuesLoaded(const QList<VaskDimensionData> &values, const PagingResponse &paging);
    void onValuesLoadFailed(const QString &message);
    void setLoading(bool loading);

    QList<VaskDimensionData> m_loadedValues;
    QList<QVariantMap> m_answerLiveDataSnapshot;
    /** Whether the live answer of the snapshot waited for a save. */
    bool m_snapshotUnstored = false;
    bool m_loadingIsOngoing = false;
    QString m_searchQuery;
    PagingResponse m_paging;
    int m_currentPage = -1;
    int m_lastRequest = 0;
    ServerCollectionData m_collection;
    InfoConnectionsModel *m_infoConnectionsModel;
};
