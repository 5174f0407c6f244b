/*
 * Builds the user record from ready values and compares two records field by field, including the
 * list of screens.
 */
#include "AgentData.h"

AgentData::AgentData(const QString &email, int id, const QString &uid, const QString &firstName,
                     const QString &lastName, const QString &middleName, const QList<ScreenData> &screens,
                     bool requireSelfieAfterSignIn, const QString &accountType, int esiaOid)
    : email(email)
    , id(id)
    , uid(uid)
    , firstName(firstName)
    , lastName(lastName)
    , middleName(middleName)
    , screens(screens)
    , requireSelfieAfterSignIn(requireSelfieAfterSignIn)
    , accountType(accountType)
    , esiaOid(esiaOid)
{
}

// Screens are compared one by one in list order, so the same screens in another order make two
// users unequal. A user read back from the settings has no uid and so differs from one that still
// carries it.
bool AgentData::operator==(const AgentData &other) const
{
    return email == other.email && id == other.id && uid == other.uid && firstName == other.firstName
        && lastName == other.lastName && middleName == other.middleName && screens == other.screens
        && requireSelfieAfterSignIn == other.requireSelfieAfterSignIn && accountType == other.accountType
        && esiaOid == other.esiaOid;
}
