#pragma once

#include "model/address/ServerAddressResponse.h"
#include "viewmodels/components/BaseEditComponentViewModel.h"
#include "viewmodels/components/ComponentViewModelServices.h"

#include <QVector>

/**
 * An address looked up on the server, by free text or within one address part, and chosen among the
 * suggestions of the last reply; the chosen record, with its JSON, becomes the answer.
 */
class AddressComponentViewModel : public BaseEditComponentViewModel
{
    Q_OBJECT
    Q_PROPERTY(QString answerLiveDataFullAddress READ answerLiveDataFullAddress WRITE setAnswerLiveDataFullAddress
                   NOTIFY answerLiveDataFullAddressChanged)

public:
    AddressComponentViewModel(const ComponentItem &item, const QuestionPath &path,
                              const ServerAddressResponse &address, TaskProgressInteractor *interactor,
                              ComponentsViewModel *componentsViewModel, InfoConnectionsModel *infoConnectionsModel,
                              TaskStateManager *taskStateManager);

    /** The factory's maker: the address held by the stored answer; an empty record without one. */
    static BaseComponentViewModel *create(const ComponentItem &item, const QuestionPath &path,
                                          const ComponentViewModelServices &services);

    /** Takes the record and shows its full address; both change signals are emitted, always. */
    void setAnswerLiveData(const ServerAddressResponse &address);
    /** The page's own edit of the shown text; the chosen record stays. */
    void setAnswerLiveDataFullAddress(const QString &fullAddress);
    bool validateAnswer();
    /** An address with nothing in its full address counts as not given, not as a wrong one. */
    bool isSavedValid() const override;
    /** Also a text the page edited that the stored address does not read: the field shows it, nothing holds it. */
    bool hasUnstoredValue() const override;
    /** What the inspector is told of a text edited by hand that the field can store as no address. */
    static QString editedTextText();

    Q_INVOKABLE bool searchByComponents() const { return m_componentItem.addressParams.searchByComponents; }
    Q_INVOKABLE bool fillTypeManual() const;
    Q_INVOKABLE bool regionFieldAvailable() const;
    Q_INVOKABLE bool countyFieldAvailable() const;
    Q_INVOKABLE bool cityFieldAvailable() const;
    Q_INVOKABLE bool localityFieldAvailable() const;
    Q_INVOKABLE bool streetFieldAvailable() const;
    Q_INVOKABLE bool houseFieldAvailable() const;
    Q_INVOKABLE bool structureFieldAvailable() const;
    Q_INVOKABLE bool flatFieldAvailable() const;
    Q_INVOKABLE bool unrecognizedPartFieldAvailable() const;
    /** Searches within one address part; fewer than two characters send nothing. */
    Q_INVOKABLE void searchByComponentsRequest(const QString &type, const QString &searchField);
    /** Searches by free text; fewer than two characters send nothing. */
    Q_INVOKABLE void searchBySearchFieldRequest(const QString &searchField);
    Q_INVOKABLE int filterSearchResultSize() const { return m_filterSearchResult.size(); }
    /** The suggestion's full address; empty, with a warning, outside the suggestions. */
    Q_INVOKABLE QString filterSearchResultAtFullName(int index) const;
    /** Chooses the suggestion, without saving; outside the suggestions: a warning and no change. */
    Q_INVOKABLE void setAnswer(int index);

public slots:
    ServerAddressResponse answerLiveData() const { return m_answerLiveData; }
    QString answerLiveDataFullAddress() const { return m_answerLiveDataFullAddress; }
    void save() override;
    [[nodiscard]] bool onlySaveToDb() override;

signals:
    void answerLiveDataChanged();
    void answerLiveDataFullAddressChanged();
    void filterResultUpdated();

protected:
    Q_INVOKABLE [[nodiscard]] bool clearComponentItem() override;
    /**
     * The save of what the field shows: the text edited by hand becomes the address it names (a suggestion of
     * that text, none for an empty text, or the text alone where the field is filled by hand), or nothing is
     * stored and the field says why: the chosen address is never stored for another text.
     */
    void saveShownValue() override;
    /** The record's address, unless the text shown was edited by hand: such a text waits as a pick does. */
    void showRecordAnswer() override;
    /** The text shown, and the address chosen when it is not the stored one. */
    QJsonValue keptValue() const override;
    void showKept(const QJsonValue &kept) override;

private:
    bool hasField(const char *key) const;
    /** The chosen address becomes the one the edited text names; false when the field stores no such address. */
    bool chooseEditedText();
    void buildAnswer();
    // The reply handlers of both searches.
    void takeSuggestions(const QVector<ServerAddressResponse> &addresses);
    void showSearchError(const QString &message);

    InfoConnectionsModel *m_infoConnectionsModel;
    ServerAddressResponse m_answerLiveData;
    QString m_answerLiveDataFullAddress;
    QVector<ServerAddressResponse> m_filterSearchResult;
};
