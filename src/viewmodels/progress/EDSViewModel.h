#pragma once

#include "model/tasks/documents/DocumentSignerItem.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <functional>

class DocumentsEDSignatureInteractor;
class InfoConnectionsModel;

/**
 * The dialog in which the inspector chooses who signs a document or a journal: the chosen signers
 * and the candidates (the user, stored signers, the organisation's persons and persons entered by
 * hand, whose identity-provider account is looked up).
 */
class EDSViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int checkedItemsSize READ getCheckedItemsSize NOTIFY selectionChanged)

public:
    using SignersCallback = std::function<void(const QList<DocumentSignerItem> &)>;

    EDSViewModel(DocumentsEDSignatureInteractor *signatureInteractor, InfoConnectionsModel *infoConnectionsModel,
                 QObject *parent = nullptr);

    void setForComponent(int executionId, const QString &sExecutionId, const SignersCallback &onSignersChoosed);
    void setForJournal(const QString &appealId, const SignersCallback &onSignersChoosed);
    DocumentsEDSignatureInteractor *signatureInteractor() const { return m_signatureInteractor; }

    Q_INVOKABLE void reset();
    /**
     * Forgets the binding, both lists and the open identity checks, and drops the answers to everything
     * asked before: another user signed in, whose token must not poll the previous user's checks.
     */
    void clear();
    Q_INVOKABLE void onSignButtonPressed();
    Q_INVOKABLE void onSignerSelected(int index);
    Q_INVOKABLE void onSignTypeChange(int index, int typeIndex);
    Q_INVOKABLE void onRemoveSigner(int index);
    Q_INVOKABLE void addSigner(QString secondName, QString firstName, QString middleName, QString passportSeries,
                               QString passportNumber, QString passportDate, QString snils, QString inn, QString phone,
                               QString email);
    Q_INVOKABLE void updateSignersFindStatuses();
    Q_INVOKABLE int getSignersListSize() const;
    Q_INVOKABLE bool getSignerIsSelected(int index) const;
    Q_INVOKABLE QString getSignerName(int index) const;
    Q_INVOKABLE QString getSignerStatus(int index) const;
    Q_INVOKABLE QString getSignType(int index) const;
    Q_INVOKABLE int getSignTypesSize(int index) const;
    Q_INVOKABLE QString getSignTypeName(int index, int typeIndex) const;
    Q_INVOKABLE int getCheckedItemsSize() const;
    Q_INVOKABLE void updateItems();
    Q_INVOKABLE void getSignRequestSigners(QString ogrn);
    Q_INVOKABLE int getSignSignersListSize() const;
    Q_INVOKABLE QString getSignSignerName(int index) const;
    Q_INVOKABLE QString getSignSignerState(int index) const;
    Q_INVOKABLE bool getSignSignerIsSelected(int index) const;
    Q_INVOKABLE void onSignSignerSelected(int index);
    Q_INVOKABLE void addSignSigner();

signals:
    void elementsChanged();
    void selectionChanged();
    void signSignersChanged();
    void signSignersElementsChanged();

private:
    /** What signers are stored under: an execution, or an activity appeal. */
    struct Binding
    {
        int executionId = -1;
        QString sExecutionId;
        QString appealId;

        bool isExecution() const { return executionId != -1 || !sExecutionId.isEmpty(); }
        bool operator==(const Binding &other) const
        {
            return executionId == other.executionId && sExecutionId == other.sExecutionId
                && appealId == other.appealId;
        }
    };

    Binding binding() const;
    QList<DocumentSignerItem> storedSigners(const Binding &binding) const;
    void saveSigner(const Binding &binding, const DocumentSignerItem &signer);
    void storeUpdate(const Binding &binding, const DocumentSignerItem &signer);
    QList<DocumentSignerItem> selectedSigners() const;
    QMap<QString, QString> signTypesOf(int index) const;
    bool isChosenIndex(int index, const char *operation) const;
    bool isCandidateIndex(int index, const char *operation) const;
    void onSignerAdded(const Binding &binding, DocumentSignerItem signer, int searchRequestId);
    void onEsiaOidFound(const Binding &binding, int searchRequestId, int esiaOid);
    void onEsiaOidFindFailed(const Binding &binding, int searchRequestId, const QString &message);
    /** A check answered while the dialog is bound elsewhere: status 0 (found, with the oid) or 3 (no account). */
    void storeCheckResultElsewhere(const Binding &binding, int searchRequestId, int esiaOid, int searchStatus);

    int m_executionId = -1;
    QString m_sExecutionId;
    QString m_appealId;
    SignersCallback m_onSignersChoosed;
    QList<DocumentSignerItem> m_signers;
    // Each open identity check with the binding its signer is stored under.
    QHash<int, Binding> m_pendingSearchIds;
    QList<DocumentSignerItem> m_signSigners;
    DocumentsEDSignatureInteractor *m_signatureInteractor;
    InfoConnectionsModel *m_infoConnectionsModel;
    // Bumped by clear: an answer to a question asked before belongs to the previous user.
    int m_generation = 0;
};
