#pragma once

#include <QString>

/** One signer of a document (table documentsigners). */
struct DocumentSignerItem
{
    int docSeries = 0;
    int docNumber = 0;
    int esiaOid = -1; // identifier at the state identity provider; 0 or less means none
    QString fullName;
    QString signType;
    bool isCurrentUser = false;
    int searchStatus = 0; // 0 to 3, see esiaSearchStatusText
    QString snils;
    int searchRequestId = -1;
    bool addedManually = false;

    DocumentSignerItem() = default;
    DocumentSignerItem(int docSeries, int docNumber, int esiaOid, const QString &fullName,
                       const QString &signType, bool isCurrentUser, int searchStatus,
                       const QString &snils, int searchRequestId, bool addedManually);
    /** The entry of the signed-in user. */
    DocumentSignerItem(int esiaOid, const QString &fullName, const QString &signType,
                       bool isCurrentUser, int searchStatus, const QString &snils,
                       bool addedManually);
    /** One entry of the server's signer search reply. */
    DocumentSignerItem(int id, const QString &fullName, const QString &esiaOidText);

    /**
     * The same person: equal document series and number, or the same identity-provider id. An id
     * of 0 or less is missing and never matches, so two signers without one stay two signers.
     */
    bool isSameSigner(const DocumentSignerItem &other) const;

    bool operator==(const DocumentSignerItem &other) const;
    bool operator!=(const DocumentSignerItem &other) const { return !(*this == other); }
};

/** The text shown for a signer's identity-provider search status; empty outside 0 to 3. */
QString esiaSearchStatusText(int searchStatus);
