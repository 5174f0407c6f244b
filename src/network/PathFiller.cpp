/*
 * Builds a request path in one left-to-right copy of the pattern, so text inserted for one
 * placeholder is never scanned for another.
 */
#include "PathFiller.h"

#include <QUrl>

namespace {

QString pathSegment(const QVariant &argument)
{
    switch (argument.userType()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return argument.toString();
    default:
        // Dot and tilde are left bare by default; listing them here forces their encoding, so ".."
        // becomes "%2E%2E".
        return QString::fromLatin1(QUrl::toPercentEncoding(argument.toString(), QByteArray(), ".~"));
    }
}

} // namespace

QString fillPath(const QString &pattern, const QVariantList &arguments)
{
    QString path;
    path.reserve(pattern.size());
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        const int index = i + 1 < pattern.size() ? pattern.at(i + 1).digitValue() : -1;
        if (c == QLatin1Char('%') && index >= 1 && index <= arguments.size()) {
            path += pathSegment(arguments.at(index - 1));
            // Skips the digit just used: "%12" gives argument 1 followed by a literal 2.
            ++i;
        } else {
            path += c;
        }
    }
    return path;
}
