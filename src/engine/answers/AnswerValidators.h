#pragma once

#include "engine/answers/ValidationItem.h"

#include <boost/optional.hpp>

#include <QString>

// The checks behind Answer::validate. Each returns whether the value is valid and overwrites the
// message with the built-in text of the failed check (empty when valid). No exception leaves them.

bool validateDouble(const boost::optional<double> &value, const boost::optional<ValidationItem> &rule,
                    QString &message);
bool validateInt(const boost::optional<int> &value, const boost::optional<ValidationItem> &rule, QString &message);
/** The callers pass the text trimmed; a null rule checks only for an empty text. */
bool validateString(const QString &text, const ValidationItem *rule, QString &message);
/** Reads "dd.MM.yyyy" or ISO dates. */
bool validateDate(const QString &text, const boost::optional<ValidationItem> &rule, QString &message);
bool validateDateTime(const QString &text, const boost::optional<ValidationItem> &rule, QString &message);
/** Whole seconds; only "between" is checked. */
bool validateAudioDuration(qint64 shortest, qint64 longest, const ValidationItem *rule, QString &message);

/**
 * An operand text as a number; a text that names no number gives 0. Throws std::invalid_argument
 * "Wrong arithmetic type!" when the text cannot convert at all.
 */
double textToDouble(const QString &text);
/** As textToDouble; a whole number also written "5.0" or "1e+06" reads, a fraction or beyond int gives 0. */
int textToInt(const QString &text);
