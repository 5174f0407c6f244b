/*
 * Names, in one place, the map keys of a condition node and the words found under its "type" key.
 * The constants are inline, so files that include them share the same objects.
 */
#pragma once

#include <QString>

/** Keys and words of the condition language, as the server writes them. */
namespace ExpressionKeys {

// The name has a suffix because operator is a C++ keyword; the text does not.
inline const QString operatorKey = QStringLiteral("operator");
// Same text as valueKind, but a key of the node and not a word under "type".
inline const QString value = QStringLiteral("value");
inline const QString type = QStringLiteral("type");
inline const QString comparisons = QStringLiteral("comparisons");
inline const QString operand = QStringLiteral("operand");
inline const QString otherOperand = QStringLiteral("other_operand");
inline const QString findBy = QStringLiteral("find_by");
inline const QString questionComponentId = QStringLiteral("question_component_id");
inline const QString path = QStringLiteral("path");
inline const QString vaskId = QStringLiteral("vask_id");

// Words under "type".
inline const QString valueKind = QStringLiteral("value");
inline const QString answerKind = QStringLiteral("answer");
inline const QString nonStrictAnswerKind = QStringLiteral("non_strict_answer");
inline const QString answerPathKind = QStringLiteral("answer_path");
inline const QString entityValuePathKind = QStringLiteral("entity_value_path");

} // namespace ExpressionKeys
