// Times parsing and evaluating one large condition against Qt's own JSON parser reading the same text,
// and shows that the Evaluator's time grows linearly with the size of the condition.

#include "BenchTiming.h"
#include "engine/evaluator/Evaluator.h"
#include "engine/evaluator/ExpressionContext.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// One group: an "&" of four comparisons of literals, 13 nodes.
QByteArray group(int index)
{
    const QByteArray n = QByteArray::number(index);
    return R"({"operator":"&","comparisons":[)"
           R"({"operator":"==","operand":{"type":"value","value":[1,2,)" + n + R"(]},"other_operand":{"type":"value","value":[)" + n + R"(,2,1]}},)"
           R"({"operator":"include?","operand":{"type":"value","value":[3,5,)" + n + R"(]},"other_operand":{"type":"value","value":)" + n + R"(}},)"
           R"({"operator":"<","operand":{"type":"value","value":)" + n + R"(},"other_operand":{"type":"value","value":0.5}},)"
           R"({"operator":"!=","operand":{"type":"value","value":"text )" + n + R"("},"other_operand":{"type":"value","value":"other"}}]})";
}

constexpr int nodesPerGroup = 13;

// An "|" over the groups: every group is false, so the whole condition is, and all of it is evaluated.
QByteArray condition(int groups)
{
    QByteArray text = R"({"operator":"|","comparisons":[)";
    for (int index = 0; index < groups; ++index) {
        if (index > 0)
            text += ',';
        text += group(index + 1);
    }
    return text + "]}";
}

// One "==" of two literal lists of the given length, of numbers or of texts, the second in reverse order.
QByteArray listComparison(int length, bool texts)
{
    const QByteArray quote = texts ? "\"" : "";
    QByteArray forward, backward;
    for (int index = 0; index < length; ++index) {
        if (index > 0) {
            forward += ',';
            backward += ',';
        }
        forward += quote + QByteArray::number(index) + quote;
        backward += quote + QByteArray::number(length - 1 - index) + quote;
    }
    return R"({"operator":"==","operand":{"type":"value","value":[)" + forward
           + R"(]},"other_operand":{"type":"value","value":[)" + backward + "]}}";
}

// In microseconds per run.
double bestMicroseconds(const std::function<void()> &work, int runs)
{
    return bestNanosecondsPerRun(work, runs) / 1000.0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    const ExpressionContext context;
    volatile bool sink = false; // keeps the timed work from being optimised away

    out << "whole road = fromJson and the Evaluator on the parsed JSON, as callers do it;\n"
           "evaluator = the Evaluator on the condition already converted to a QVariant\n"
           "nodes\tfromJson us\tevaluator us\tevaluator ns/node\tratio evaluator/fromJson\tratio whole road/fromJson\n";
    for (int groups : {96, 192, 384, 769, 1538, 3076}) {
        const QByteArray text = condition(groups);
        const QVariant variant = QJsonDocument::fromJson(text).toVariant();
        const int nodes = 1 + groups * nodesPerGroup;
        const int runs = std::max(3, 200000 / nodes);

        const double json = bestMicroseconds([&] { sink = QJsonDocument::fromJson(text).isNull(); }, runs);
        const double evaluator = bestMicroseconds(
            [&] { sink = Evaluator::parse(variant, context)->evaluate().toBool(); }, runs);
        const double whole = bestMicroseconds(
            [&] {
                const QJsonDocument parsed = QJsonDocument::fromJson(text);
                sink = Evaluator::parse(QJsonValue(parsed.object()), context)->evaluate().toBool();
            },
            runs);

        out << nodes << '\t' << json << '\t' << evaluator << '\t' << evaluator * 1000.0 / nodes << '\t'
            << evaluator / json << '\t' << whole / json << '\n';
    }

    // Long literal lists of numbers and of texts: "==" ignores the order of the elements, and must stay
    // close to linear too.
    out << "\nelements\tlist length\tfromJson us\tevaluator us\tevaluator ns/element\tratio evaluator/fromJson\n";
    for (const bool texts : {false, true}) {
        for (int length : {1000, 4000, 16000, 64000}) {
            const QByteArray text = listComparison(length, texts);
            const QVariant variant = QJsonDocument::fromJson(text).toVariant();
            const int runs = std::max(3, 400000 / length);

            const double json = bestMicroseconds([&] { sink = QJsonDocument::fromJson(text).isNull(); }, runs);
            const double evaluator = bestMicroseconds(
                [&] { sink = Evaluator::parse(variant, context)->evaluate().toBool(); }, runs);
            out << (texts ? "texts" : "numbers") << '\t' << length << '\t' << json << '\t' << evaluator << '\t'
                << evaluator * 1000.0 / (2 * length) << '\t' << evaluator / json << '\n';
        }
    }
    return 0;
}
