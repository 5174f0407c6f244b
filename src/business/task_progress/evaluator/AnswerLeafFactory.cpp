#include "AnswerLeafFactory.h"

#include <stdexcept>

namespace {

const char *wordOf(AnswerLeafFactory::Kind kind)
{
    switch (kind) {
    case AnswerLeafFactory::Kind::Answer:
        return "answer";
    case AnswerLeafFactory::Kind::NonStrictAnswer:
        return "non_strict_answer";
    case AnswerLeafFactory::Kind::AnswerPath:
        return "answer_path";
    case AnswerLeafFactory::Kind::EntityValuePath:
        return "entity_value_path";
    }
    return "";
}

} // namespace

std::unique_ptr<Expression> AnswerLeafFactory::create(Kind kind, const QVariantMap &, const ExpressionContext &)
{
    // The leaves come with the answer records; until then a condition on answers cannot be decided and
    // counts as not met, like any condition that fails to parse.
    throw std::invalid_argument(std::string("No reader of answers for \"") + wordOf(kind) + "\" expressions");
}
