/*
 * Builds the JSON input for the benchmarks in memory from plain counters, so the same arguments
 * give the same content on each run. reply() nests component() objects in questions and questions
 * in chains, adds the sections that refer to them by number, and returns compact bytes for callers
 * that also time parsing. lookupReply() is separate and returns an object, ready for the reader
 * without a parse. Literal ids tie the sections together (entity 8, stage 2, component ids from
 * 1000), so a number changed in one place must also change where it is referred to.
 */
#pragma once

// A large execution content reply for the benchmarks: chains x questions x components components
// of twelve kinds, with links, entities, stages and prefilled values.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace ExecutionReplyFixture {

// The order matters, because component() picks a kind by id modulo the length: id 1000 gives 1000
// % 12 = 4, "check_box". Adding or moving an entry changes the kind of existing ids and so what
// the benchmarks measure.
inline const char *const kinds[] = {"list", "int", "float", "text", "check_box", "geo", "gallery", "date", "document",
                             "external_list", "guid", "address"};
constexpr int kindCount = int(sizeof(kinds) / sizeof(kinds[0]));

// Fields vary by position, counted from 1 within a question: of ten components, the even ones are
// required, 5 and 10 are "ro", and 3, 6 and 9 have a visible condition. That condition names id -
// 1, which is in the same question because ids have no gaps and position 3 is the first to get
// one.
inline QJsonObject component(int id, int questionId, int chainId, int position, int executionId = 900)
{
    const QString kind = QString::fromLatin1(kinds[id % kindCount]);
    // Given to components of all kinds, not just lists. Ids 17, 18 and 19 are the first three
    // values that reply() puts in entity 8, so the selection refers to values that exist.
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
        {"executionId", executionId},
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
inline QByteArray reply(int chains, int questions, int components, int executionId = 900)
{
    QJsonArray chainArray;
    // Runs on across questions and chains instead of restarting, so ids stay unique in the reply.
    // The prefilled entries below count on the start at 1000.
    int componentId = 1000;
    for (int chain = 0; chain < chains; ++chain) {
        QJsonArray questionArray;
        for (int question = 0; question < questions; ++question) {
            // Unique across chains: with ten questions per chain, the first chain ends at 0 * 10 +
            // 9 + 1 = 10 and the second starts at 1 * 10 + 0 + 1 = 11.
            const int questionId = chain * questions + question + 1;
            QJsonArray componentArray;
            for (int position = 1; position <= components; ++position)
                componentArray.append(component(componentId++, questionId, chain + 1, position, executionId));
            questionArray.append(QJsonObject{{"id", questionId},
                                             {"title", QStringLiteral("Вопрос %1").arg(questionId)},
                                             {"description", "Описание"},
                                             {"position", question + 1},
                                             {"question_components", componentArray},
                                             {"executionId", executionId},
                                             {"chainId", chain + 1},
                                             {"stageId", 2},
                                             {"question_chain_id", chain + 1}});
        }
        QJsonArray links;
        // The last chain gets no link, since chain + 2 would name a chain the reply does not
        // contain.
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
                                      {"executionId", executionId}});
    }

    // A fixed 200 values with ids 17 to 216, whatever the arguments: a larger reply grows in
    // chains, questions and components but not here.
    QJsonArray values;
    for (int value = 0; value < 200; ++value) {
        values.append(QJsonObject{{"uid", value}, {"id", value + 17}, {"name", QStringLiteral("Значение %1").arg(value)},
                                  {"entityId", 8}, {"entityName", "Типы"}, {"position", value},
                                  {"executionId", executionId}, {"code", "C"}, {"value", "v"}});
    }
    QJsonArray prefilled;
    for (int value = 0; value < 200; ++value)
        prefilled.append(QJsonObject{{"question_component_id", 1000 + value}, {"value", value * 1.5}});

    const QJsonObject object{
        {"entities", QJsonArray{QJsonObject{{"id", 8}, {"entity_name", "Типы"}, {"entity_values", values}}}},
        {"question_chains", chainArray},
        {"execution", QJsonObject{{"id", executionId}, {"issue_task_id", 55}, {"stage_id", 2}, {"firstChainId", 1}}},
        {"stages", QJsonArray{QJsonObject{{"id", 2}, {"name", "Осмотр"}}}},
        {"updated_fields", QJsonObject{{"actor_id", 31}, {"start_time", "2024-03-01T10:00:00"}}},
        {"prefilled_components", prefilled},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

/**
 * A reply whose conversion looks many things up by id: an entity of `size` values selected in reverse
 * by their ids as texts, as many attachments named in reverse, and as many colour settings of a
 * produced chain past as many ids taken by a chain's own colour settings. A search per id makes its
 * conversion quadratic.
 */
inline QJsonObject lookupReply(int size)
{
    QJsonArray values, selected, attachments, attachmentIds, chainSettings, colours;
    for (int index = 0; index < size; ++index) {
        values.append(QJsonObject{{"id", index}});
        // Values and attachments are stored with ids rising from 0, while both selections name
        // them backwards: with size 1000 the first id asked for is 999, the last one stored and
        // the furthest for a search from the front.
        selected.append(QString::number(size - 1 - index));
        attachments.append(QJsonObject{{"id", index}, {"url", QStringLiteral("/f/%1").arg(index)}});
        attachmentIds.append(size - 1 - index);
        // Ids start at 1 here. The colours below carry no id of their own, so ids 1 to size are
        // already in use before theirs.
        chainSettings.append(QJsonObject{{"id", index + 1}, {"type", "color_settings"}});
        colours.append(QJsonObject{{"color", "red"}});
    }
    const QJsonObject entry{
        {"question_component_id", 10},
        {"attachments", QJsonArray{QJsonObject{{"entity_value_id", 1}, {"attachment_ids", attachmentIds}}}},
        {"params", QJsonObject{{"list", QJsonObject{{"entity_id", 8}, {"entity_ids", selected}}},
                               {"produced_chain", QJsonObject{{"question_chain_id", 3}, {"color_settings", colours}}}}}};
    return QJsonObject{
        {"execution", QJsonObject{{"id", 900}}},
        {"entities", QJsonArray{QJsonObject{{"id", 8}, {"entity_values", values}}}},
        {"attachments", attachments},
        {"question_chains", QJsonArray{QJsonObject{{"id", 1}, {"conditional_settings", chainSettings}}}},
        {"project_component_params", QJsonArray{entry}}};
}

} // namespace ExecutionReplyFixture
