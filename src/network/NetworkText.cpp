#include "NetworkText.h"

#include <QJsonArray>
#include <QJsonDocument>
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
    QStringLiteral("firstname"), QStringLiteral("lastname"),   QStringLiteral("middlename"),
    QStringLiteral("fullname"),  QStringLiteral("searchname"), QStringLiteral("esia"),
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

} // namespace

QByteArray presentHeaderValue(const QByteArray &value)
{
    return value.isNull() ? QByteArray("") : value;
}

QJsonValue maskedSecrets(const QJsonValue &value)
{
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            it.value() = isSecretKey(it.key()) ? QJsonValue(mask) : maskedSecrets(it.value());
        return object;
    }
    if (value.isArray()) {
        QJsonArray array;
        for (const QJsonValue &item : value.toArray())
            array.append(maskedSecrets(item));
        return array;
    }
    return value;
}

QString jsonTextForLog(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(maskedSecrets(object).toObject()).toJson(QJsonDocument::Indented));
}

QString boundedForLog(const QString &text)
{
    if (text.size() <= logPrefixLength)
        return text;
    return text.left(logPrefixLength) + QStringLiteral("... (%1 characters in all)").arg(text.size());
}

QString boundedForLog(const QByteArray &bytes)
{
    if (bytes.size() <= logPrefixLength)
        return QString::fromUtf8(bytes);
    return QString::fromUtf8(bytes.left(logPrefixLength))
        + QStringLiteral("... (%1 bytes in all)").arg(bytes.size());
}

namespace {

/**
 * Appends the value as compact JSON, secrets masked, until the text holds more than limit characters;
 * false once it does. A large reply is never copied or written out whole only to be cut for the log.
 */
bool appendMaskedUpTo(QString &text, const QJsonValue &value, int limit)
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
            else if (!appendMaskedUpTo(text, it.value(), limit))
                return false;
            if (text.size() > limit)
                return false;
        }
        text += QLatin1Char('}');
        break;
    }
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        text += QLatin1Char('[');
        for (int index = 0; index < array.size(); ++index) {
            if (index > 0)
                text += QLatin1Char(',');
            if (!appendMaskedUpTo(text, array.at(index), limit) || text.size() > limit)
                return false;
        }
        text += QLatin1Char(']');
        break;
    }
    case QJsonValue::String:
        text += QLatin1Char('"') + value.toString() + QLatin1Char('"');
        break;
    case QJsonValue::Double:
        text += QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
        break;
    case QJsonValue::Bool:
        text += value.toBool() ? QLatin1String("true") : QLatin1String("false");
        break;
    default:
        text += QLatin1String("null");
        break;
    }
    return text.size() <= limit;
}

} // namespace

QString replyTextForLog(const QJsonObject &object)
{
    QString prefix;
    if (appendMaskedUpTo(prefix, object, logPrefixLength))
        return boundedForLog(jsonTextForLog(object));
    return prefix.left(logPrefixLength)
        + QStringLiteral("... (more than %1 characters in all)").arg(logPrefixLength);
}

QString messageTextForLog(const QByteArray &text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || document.isNull())
        return QStringLiteral("(%1 bytes that are not JSON)").arg(text.size());
    QString masked;
    if (appendMaskedUpTo(masked, document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()),
                         logPrefixLength))
        return masked;
    return masked.left(logPrefixLength)
        + QStringLiteral("... (more than %1 characters in all)").arg(logPrefixLength);
}

QString urlTextForLog(const QUrl &url)
{
    if (!url.hasQuery())
        return url.toString();
    QStringList items = url.query(QUrl::FullyEncoded).split(QLatin1Char('&'));
    for (QString &item : items) {
        const int equals = item.indexOf(QLatin1Char('='));
        if (equals > 0 && isSecretKey(QUrl::fromPercentEncoding(item.left(equals).toUtf8())))
            item = item.left(equals + 1) + mask;
    }
    QUrl masked = url;
    masked.setQuery(items.join(QLatin1Char('&')), QUrl::TolerantMode);
    return masked.toString();
}
