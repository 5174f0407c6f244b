/*
 * Supplies one translated sentence and finds it inside longer messages, comparing with the
 * translation in force at that moment.
 */
#include "common/pages/EndedSignInWords.h"

#include <QCoreApplication>

QString EndedSignInWords::text()
{
    return QCoreApplication::translate("SignedInAccount",
                                       "Учётная запись сменилась: полученные данные не сохранены");
}

bool EndedSignInWords::isIn(const QString &message)
{
    return message.contains(text());
}
