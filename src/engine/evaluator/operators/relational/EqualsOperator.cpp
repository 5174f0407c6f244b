#include "EqualsOperator.h"

#include <algorithm>

namespace {

const char *const sourcePath = "src/buissness/task_progress/evaluator/operators/relational/EqualsOperator";

bool allOf(const QVariantList &list, bool (*predicate)(const QVariant &))
{
    return std::all_of(list.begin(), list.end(), predicate);
}

template<typename Less>
bool sameAfterSorting(QVariantList left, QVariantList right, Less less)
{
    std::sort(left.begin(), left.end(), less);
    std::sort(right.begin(), right.end(), less);
    return left == right;
}

/**
 * Same elements, in any order, counted with their repeats. Lists of numbers or of texts, the usual
 * answers, are sorted and compared pairwise, so that a long list costs no more than sorting it.
 * Mixed-type lists are matched element by element instead: QVariant's ordering is no strict ordering
 * there, and sorting with it is undefined. An element of the same type is matched first, since
 * QVariant's equality converts between types and is not symmetric (true equals "x", "x" does not
 * equal true).
 */
bool sameElements(const QVariantList &left, QVariantList right)
{
    if (left.size() != right.size())
        return false;
    if (allOf(left, &RelationalOperator::isNumber) && allOf(right, &RelationalOperator::isNumber)) {
        return sameAfterSorting(left, right, [](const QVariant &a, const QVariant &b) {
            return a.toDouble() < b.toDouble();
        });
    }
    if (allOf(left, &RelationalOperator::isString) && allOf(right, &RelationalOperator::isString)) {
        return sameAfterSorting(left, right, [](const QVariant &a, const QVariant &b) {
            return a.toString() < b.toString();
        });
    }

    for (const QVariant &element : left) {
        auto match = std::find_if(right.begin(), right.end(), [&element](const QVariant &candidate) {
            return candidate.userType() == element.userType() && candidate == element;
        });
        if (match == right.end())
            match = std::find(right.begin(), right.end(), element);
        if (match == right.end())
            return false;
        right.erase(match);
    }
    return true;
}

} // namespace

QVariant EqualsOperator::evaluate() const
{
    auto [left, right] = evaluateOperands();
    if (m_operand->isHiddenAnswer())
        left = QVariant();

    if (left.isNull() || right.isNull())
        return QVariant(left.isNull() && right.isNull());
    if (isListLike(left) && isListLike(right))
        return QVariant(sameElements(left.toList(), right.toList()));
    if (isNumber(left) && isNumber(right))
        return QVariant(left.toDouble() == right.toDouble());
    if (isString(left) && isString(right))
        return QVariant(left == right);
    if ((isNumber(left) && isString(right)) || (isString(left) && isNumber(right)))
        return QVariant(false);
    fail("Operands 1 and 2 should be of the same type. In %1 file", sourcePath);
}

QString EqualsOperator::symbol() const
{
    return QStringLiteral("==");
}
