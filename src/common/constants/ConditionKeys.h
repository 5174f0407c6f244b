#pragma once

#include <QString>

// Keys and kind words of the condition expressions of components.
namespace ConditionKeys {

inline const QString operatorKey = QStringLiteral("operator");
inline const QString valueKey = QStringLiteral("value");
inline const QString componentKey = QStringLiteral("question_component_id");
inline const QString lookupKey = QStringLiteral("find_by");
inline const QString typeKey = QStringLiteral("type");
/** Kind words of a leaf node; the value kind has the same text as the value key. */
inline const QString valueKind = QStringLiteral("value");
inline const QString answerKind = QStringLiteral("answer");
inline const QString looseAnswerKind = QStringLiteral("non_strict_answer");
inline const QString answerPathKind = QStringLiteral("answer_path");
inline const QString pathKey = QStringLiteral("path");
inline const QString entityValuePathKind = QStringLiteral("entity_value_path");

inline const QString comparisons = QStringLiteral("comparisons");
inline const QString operand = QStringLiteral("operand");
inline const QString otherOperand = QStringLiteral("other_operand");

/** The platform registry id inside an external-list value. */
inline const QString registryIdKey = QStringLiteral("vask_id");

} // namespace ConditionKeys
