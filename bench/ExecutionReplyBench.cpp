// Times reading a large execution content reply (about 5,000 components) into ServerReserveData,
// as a ratio to Qt's own JSON parser reading the same bytes; then the lookup of a list selection's
// values, whose cost per selected id must not grow with the entity's size.

#include "BenchTiming.h"
#include "model/convert/ReserveDataConversion.h"
#include "model/reply/ServerReserveData.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

const char *const kinds[] = {"list", "int", "float", "text", "check_box", "geo", "gallery", "date", "document",
                             "external_list", "guid", "address"};
constexpr int kindCount = int(sizeof(kinds) / sizeof(kinds[0]));

QJsonObject component(int id, int questionId, int chainId, int position)
{
    const QString kind = QString::fromLatin1(kinds[id % kindCount]);
    QJsonObject params{
        {"list", QJsonObject{{"entity_id", 8}, {"entity_ids", QJsonArray{17, 18, 19}}}},
        {"validation", QJsonObject{{"type", "between"}, {"value", QJsonArray{1, 100}},
                                   {"validation_error_text", "Значение от 1 до 100"}}},
        {"properties", QJsonObject{{"hint_text", "Подсказка"}, {"placeholder", "Введите значение"}}},
        {"input_type", "text"},
    };
    return QJsonObject{
        {"id", id},
        {"type", kind},
        {"position", position},
        {"header", QStringLiteral("Поле %1").arg(id)},
        {"required", position % 2 == 0},
        {"visible", true},
        {"need_geo", kind == QLatin1String("geo")},
        {"permission", position % 5 == 0 ? "ro" : ""},
        {"executionId", 900},
        {"questionId", questionId},
        {"chainId", chainId},
        {"stageId", 2},
        {"params", params},
        {"visible_condition",
         position % 3 == 0 ? QJsonObject{{"operator", "=="},
                                         {"operand", QJsonObject{{"type", "answer"}, {"question_component_id", id - 1}}},
                                         {"other_operand", QJsonObject{{"type", "value"}, {"value", 5}}}}
                           : QJsonObject()},
        {"required_condition", QJsonObject()},
        {"code", QJsonArray{QStringLiteral("C%1").arg(id)}},
    };
}

// chains x questions x components components, with links, entities, stages and prefilled values.
QByteArray reply(int chains, int questions, int components)
{
    QJsonArray chainArray;
    int componentId = 1000;
    for (int chain = 0; chain < chains; ++chain) {
        QJsonArray questionArray;
        for (int question = 0; question < questions; ++question) {
            const int questionId = chain * questions + question + 1;
            QJsonArray componentArray;
            for (int position = 1; position <= components; ++position)
                componentArray.append(component(componentId++, questionId, chain + 1, position));
            questionArray.append(QJsonObject{{"id", questionId},
                                             {"title", QStringLiteral("Вопрос %1").arg(questionId)},
                                             {"description", "Описание"},
                                             {"position", question + 1},
                                             {"question_components", componentArray},
                                             {"executionId", 900},
                                             {"chainId", chain + 1},
                                             {"stageId", 2},
                                             {"question_chain_id", chain + 1}});
        }
        QJsonArray links;
        if (chain + 1 < chains) {
            links.append(QJsonObject{{"id", chain + 1},
                                     {"current_chain_id", chain + 1},
                                     {"next_chain_id", chain + 2},
                                     {"position", 1},
                                     {"condition", QJsonObject{{"operator", "!"}, {"comparisons", QJsonArray()}}}});
        }
        chainArray.append(QJsonObject{{"id", chain + 1},
                                      {"name", QStringLiteral("Цепочка %1").arg(chain + 1)},
                                      {"stage_id", 2},
                                      {"position", chain + 1},
                                      {"questions", questionArray},
                                      {"chain_to_chains", links},
                                      {"conditional_settings", QJsonArray()},
                                      {"color", "#00FF00"},
                                      {"params", QJsonObject()},
                                      {"sort_type", "default"},
                                      {"executionId", 900}});
    }

    QJsonArray values;
    for (int value = 0; value < 200; ++value) {
        values.append(QJsonObject{{"uid", value}, {"id", value + 17}, {"name", QStringLiteral("Значение %1").arg(value)},
                                  {"entityId", 8}, {"entityName", "Типы"}, {"position", value},
                                  {"executionId", 900}, {"code", "C"}, {"value", "v"}});
    }
    QJsonArray prefilled;
    for (int value = 0; value < 200; ++value)
        prefilled.append(QJsonObject{{"question_component_id", 1000 + value}, {"value", value * 1.5}});

    const QJsonObject object{
        {"entities", QJsonArray{QJsonObject{{"id", 8}, {"entity_name", "Типы"}, {"entity_values", values}}}},
        {"question_chains", chainArray},
        {"execution", QJsonObject{{"id", 900}, {"issue_task_id", 55}, {"stage_id", 2}, {"firstChainId", 1}}},
        {"stages", QJsonArray{QJsonObject{{"id", 2}, {"name", "Осмотр"}}}},
        {"updated_fields", QJsonObject{{"actor_id", 31}, {"start_time", "2024-03-01T10:00:00"}}},
        {"prefilled_components", prefilled},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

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
        const QByteArray bytes = reply(chains, 10, 10);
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
           "values\tselected ids\tms\tns per id\n";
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
        out << size << '\t' << list.entityIds.size() << '\t' << milliseconds << '\t' << milliseconds * 1e6 / size
            << '\n';
    }
    return 0;
}
