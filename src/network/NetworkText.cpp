#include "NetworkText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QStringList>

namespace {

const QString mask = QStringLiteral("*****");

// Credentials and what names, identifies, reaches or places a person. Keys are compared without case,
// "_" and "-", so "first_name", "firstName" and "First-Name" are one key.
const QStringList secretWords = {
    QStringLiteral("password"),  QStringLiteral("token"),      QStringLiteral("secret"),
    QStringLiteral("email"),     QStringLiteral("phone"),      QStringLiteral("mobile"),
    QStringLiteral("snils"),     QStringLiteral("passport"),   QStringLiteral("birth"),
    // Any name: a person's own, first, last, middle, full or search name, and the names of whatever a
    // reply lists beside the people (an appeal's inspectors, a document's signers).
    QStringLiteral("name"),      QStringLiteral("patronymic"), QStringLiteral("esia"),
    QStringLiteral("address"),   QStringLiteral("ogrn"),
    // An identity document: its series, number and date of issue.
    QStringLiteral("docseries"), QStringLiteral("docnumber"),  QStringLiteral("docissue"),
    QStringLiteral("documentseries"), QStringLiteral("documentnumber"),
    // Where a person lives, works or stands.
    QStringLiteral("geo"),       QStringLiteral("latitude"),   QStringLiteral("longitude"),
    QStringLiteral("coordinates"), QStringLiteral("location"),
};
// Too short to look for inside other words.
const QStringList secretKeys = {
    QStringLiteral("inn"), QStringLiteral("uid"), QStringLiteral("oid"), QStringLiteral("fio"),
    QStringLiteral("login"), QStringLiteral("client"), QStringLiteral("clientid"),
    QStringLiteral("lat"), QStringLiteral("lng"), QStringLiteral("lon"),
    // A conference room's PIN lets anyone into the room.
    QStringLiteral("pin"), QStringLiteral("pincode"),
};

bool isSecretKey(const QString &key)
{
    QString plain = key.toLower();
    plain.remove(QLatin1Char('_'));
    plain.remove(QLatin1Char('-'));
    if (secretKeys.contains(plain))
        return true;
    for (const QString &word : secretWords) {
        if (plain.contains(word))
            return true;
    }
    return false;
}

/** "id", "uuid", "guid" and their lists, alone or as the last word of a key: "execution_id", "chainIds". */
bool isIdKey(const QString &key)
{
    static const QStringList words = {QStringLiteral("id"), QStringLiteral("ids"), QStringLiteral("uuid"),
                                      QStringLiteral("guid")};
    for (const QString &word : words) {
        if (key.compare(word, Qt::CaseInsensitive) == 0)
            return true;
        if (!key.endsWith(word, Qt::CaseInsensitive) || key.size() == word.size())
            continue;
        const QChar before = key.at(key.size() - word.size() - 1);
        const QChar first = key.at(key.size() - word.size());
        // A word of its own: after a separator, or capitalised after a small letter ("actorId", not "paid").
        if (before == QLatin1Char('_') || before == QLatin1Char('-') || (first.isUpper() && before.isLower()))
            return true;
    }
    return false;
}

/**
 * Appends the shape of the value until the text holds more than limit characters; false once it does.
 * An id keeps its value; a large body is never copied or written out whole only to be cut for the log.
 */
bool appendShapeUpTo(QString &text, const QJsonValue &value, bool isId, int limit)
{
    switch (value.type()) {
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        text += QLatin1Char('{');
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            if (it != object.constBegin())
                text += QLatin1Char(',');
            text += QLatin1Char('"') + it.key() + QLatin1String("\":");
            if (isSecretKey(it.key()))
                text += QLatin1Char('"') + mask + QLatin1Char('"');
            else if (!appendShapeUpTo(text, it.value(), isIdKey(it.key()), limit))
                return false;
            if (text.size() > limit)
                return false;
        }
        text += QLatin1Char('}');
        break;
    }
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        text += QStringLiteral("list(%1)[").arg(array.size());
        for (int index = 0; index < array.size(); ++index) {
            if (index > 0)
                text += QLatin1Char(',');
            if (!appendShapeUpTo(text, array.at(index), isId, limit) || text.size() > limit)
                return false;
        }
        text += QLatin1Char(']');
        break;
    }
    case QJsonValue::String:
        if (isId)
            text += QLatin1Char('"') + value.toString() + QLatin1Char('"');
        else
            text += QStringLiteral("text(%1)").arg(value.toString().size());
        break;
    case QJsonValue::Double:
        if (isId)
            text += QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
        else
            text += QLatin1String("number");
        break;
    case QJsonValue::Bool:
        // A flag such as "success" tells how a call went and names nobody.
        text += value.toBool() ? QLatin1String("true") : QLatin1String("false");
        break;
    default:
        text += QLatin1String("null");
        break;
    }
    return text.size() <= limit;
}

} // namespace

QByteArray presentHeaderValue(const QByteArray &value)
{
    return value.isNull() ? QByteArray("") : value;
}

QString bodyTextForLog(const QJsonValue &body)
{
    QString text;
    if (appendShapeUpTo(text, body, false, logPrefixLength))
        return text;
    return text.left(logPrefixLength) + QStringLiteral("... (more than %1 characters in all)").arg(logPrefixLength);
}

QString messageTextForLog(const QByteArray &text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || document.isNull())
        return QStringLiteral("(%1 bytes that are not JSON)").arg(text.size());
    return bodyTextForLog(document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()));
}

QString urlTextForLog(const QUrl &url)
{
    QUrl masked = url;
    masked.setUserInfo(QString());
    if (url.hasQuery()) {
        QStringList items = url.query(QUrl::FullyEncoded).split(QLatin1Char('&'));
        for (QString &item : items) {
            const int equals = item.indexOf(QLatin1Char('='));
            if (equals >= 0)
                item = item.left(equals + 1) + mask;
        }
        masked.setQuery(items.join(QLatin1Char('&')), QUrl::TolerantMode);
    }
    return masked.toString();
}
