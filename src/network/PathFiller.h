#pragma once

#include <QString>
#include <QVariantList>

/**
 * Fills "%1" .. "%9" of a path in one pass: a text argument is percent-encoded (only letters,
 * digits, "-" and "_" stay), so an id holding "/", "?", "#", "%" or ".." stays inside its own
 * segment; a number is written in decimal. A placeholder without an argument stays as it is.
 */
QString fillPath(const QString &pattern, const QVariantList &arguments);
