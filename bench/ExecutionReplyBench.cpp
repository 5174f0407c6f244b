// Times reading a large execution content reply (about 5,000 components) into ServerReserveData,
// as a ratio to Qt's own JSON parser reading the same bytes; then the lookup of a list selection's
// values, whose cost per selected id must not grow with the entity's size; then the conversion of a reply
// whose values, attachments and colour settings are all looked up by id, whose cost per item must not
// grow with the size either.

#include "BenchTiming.h"
#include "ExecutionReplyFixture.h"
#include "model/convert/ReserveDataConversion.h"
#include "model/reply/ServerReserveData.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// An entity of `size` values and a selection of every one of them, in reverse order, ids sent as texts
// and as numbers in turn.
ServerReserveData selectionReply(int size)
{
    QJsonArray values, selected;
    for (int index = 0; index < size; ++index) {
        values.append(QJsonObject{{"id", index}, {"name", QStringLiteral("Значение %1").arg(index)}});
        const int id = size - 1 - index;
        selected.append(index % 2 == 0 ? QJsonValue(QString::number(id)) : QJsonValue(double(id)));
    }
    return ServerReserveData::fromJson(QJsonObject{
        {"entities", QJsonArray{QJsonObject{{"id", 8}, {"entity_name", "Типы"}, {"entity_values", values}}}},
        {"project_component_params",
         QJsonArray{QJsonObject{{"question_component_id", 10},
                                {"params", QJsonObject{{"list", QJsonObject{{"entity_id", 8}, {"entity_ids", selected}}}}}}}}});
}

// In milliseconds per run.
double bestMilliseconds(const std::function<void()> &work, int runs)
{
    return bestNanosecondsPerRun(work, runs) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    volatile int sink = 0; // keeps the timed work from being optimised away

    out << "reader = ServerReserveData::fromJson on the parsed object; whole road = fromJson bytes and the reader\n"
           "components\tbytes\tfromJson ms\treader ms\tratio reader/fromJson\tratio whole road/fromJson\n";
    for (int chains : {5, 25, 50}) {
        const QByteArray bytes = ExecutionReplyFixture::reply(chains, 10, 10);
        const QJsonObject object = QJsonDocument::fromJson(bytes).object();
        const int components = chains * 10 * 10;
        const int runs = std::max(3, 20000 / components);

        const double json = bestMilliseconds([&] { sink = QJsonDocument::fromJson(bytes).object().size(); }, runs);
        const double reader =
            bestMilliseconds([&] { sink = ServerReserveData::fromJson(object).questionChains.size(); }, runs);
        const double whole = bestMilliseconds(
            [&] {
                const QJsonObject parsed = QJsonDocument::fromJson(bytes).object();
                sink = ServerReserveData::fromJson(parsed).questionChains.size();
            },
            runs);

        out << components << '\t' << bytes.size() << '\t' << json << '\t' << reader << '\t' << reader / json
            << '\t' << whole / json << '\n';
    }

    out << "\nlist selection = appendListSelection of every value of one entity\n"
           "values\tselected ids\tms\tns per id\tratio ns per id/ns per id at 1,000\n";
    double perIdAtFirst = 0;
    for (int size : {1000, 4000, 16000}) {
        const ServerReserveData selection = selectionReply(size);
        const ServerListParamsData &list = selection.projectComponentParams.first().params.list;
        const int runs = std::max(3, 64000 / size);
        const double milliseconds = bestMilliseconds(
            [&] {
                QList<EntityValueData> values;
                QList<EntityData> entities;
                appendListSelection(values, entities, selection, list, 10, 900);
                sink = values.size();
            },
            runs);
        const double perId = milliseconds * 1e6 / size;
        if (perIdAtFirst == 0)
            perIdAtFirst = perId;
        out << size << '\t' << list.entityIds.size() << '\t' << milliseconds << '\t' << perId << '\t'
            << perId / perIdAtFirst << '\n';
    }

    out << "\nlookups = makeReserveData of a reply with as many values selected, attachments and colour settings,\n"
           "each found by id\n"
           "size\tms\tns per item\tratio ns per item/ns per item at 1,000\n";
    double perItemAtFirst = 0;
    for (int size : {1000, 4000, 16000, 64000}) {
        const ServerReserveData reply = ServerReserveData::fromJson(ExecutionReplyFixture::lookupReply(size));
        const int runs = std::max(1, 32000 / size);
        const double milliseconds =
            bestMilliseconds([&] { sink = makeReserveData(reply).componentConditions.size(); }, runs);
        const double perItem = milliseconds * 1e6 / size;
        if (perItemAtFirst == 0)
            perItemAtFirst = perItem;
        out << size << '\t' << milliseconds << '\t' << perItem << '\t' << perItem / perItemAtFirst << '\n';
    }
    return 0;
}
