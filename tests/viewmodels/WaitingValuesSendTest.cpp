#include "ActivityStep.h"
#include "ChoiceFixture.h"
#include "EventWait.h"
#include "FakeDBusService.h"
#include "MediaFiles.h"
#include "SendPageFixture.h"
#include "ShownValues.h"
#include "TestRegistry.h"

#include "storage/database/KeptShownValues.h"
#include "storage/database/UnsentExecutions.h"
#include "storage/settings/SignInSession.h"
#include "viewmodels/components/AddressComponentViewModel.h"
#include "viewmodels/components/BaseAttachmentComponentViewModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

/** The kinds whose field shows a value a save has still to store. */
enum Kind
{
    Text,
    Date,
    Address,
    Single,
    Multi,
    ExternalList,
    ExternalBox,
};

const QList<Kind> everyKind{Text, Date, Address, Single, Multi, ExternalList, ExternalBox};

const char *kindName(Kind kind)
{
    switch (kind) {
    case Text:
        return "a text typed";
    case Date:
        return "a date typed";
    case Address:
        return "an address picked";
    case Single:
        return "a single choice picked";
    case Multi:
        return "two values of a multiple choice ticked";
    case ExternalList:
        return "a collection's value chosen";
    case ExternalBox:
        return "a collection's value ticked";
    }
    return "";
}

ComponentType::Kind typeOf(Kind kind)
{
    switch (kind) {
    case Text:
        return ComponentType::InputString;
    case Date:
        return ComponentType::Date;
    case Address:
        return ComponentType::Address;
    case Single:
        return ComponentType::ListSingleChoice;
    case Multi:
        return ComponentType::ListMultipleChoice;
    case ExternalList:
        return ComponentType::ExternalList;
    case ExternalBox:
        return ComponentType::ExternalCheckBox;
    }
    return ComponentType::Unknown;
}

/**
 * The server word of the kind in an activity's form; empty for a kind the form here does not carry (a choice's
 * values come with a form's entities, which this form does not offer).
 */
QString formWord(Kind kind)
{
    switch (kind) {
    case Text:
        return QStringLiteral("text");
    case Date:
        return QStringLiteral("date");
    case Address:
        return QStringLiteral("address");
    default:
        return QString();
    }
}

const QByteArray twoAddresses = R"([{"full_address":"г Москва, ул Тверская, д 1","city":"г Москва"},)"
                                R"({"full_address":"г Казань, ул Баумана, д 2","city":"г Казань","street":"ул Баумана"}])";

/** Where the fields stand: on question 101 of chain 1, or on questions 70 and 71 of the chain manager's chain 7. */
enum class Place
{
    OneQuestion,
    TwoQuestions,
};

/** The field of the kind, with what its values come from (the three values of a choice, a collection). */
void addField(ReserveData &reserve, Kind kind, int id, int chainId, int questionId, int position)
{
    using namespace ExecutionFixture;
    ComponentData field = component(id, typeOf(kind), chainId, questionId, position);
    field.header = QStringLiteral("Поле %1").arg(id);
    reserve.components << field;
    if (kind == Single || kind == Multi) {
        reserve.entities << EntityData(id, id, 5, QStringLiteral("water"));
        reserve.entityValues << EntityValueData(1, id, id, 5, QStringLiteral("Вода"), QString(), 3, false)
                             << EntityValueData(2, id, id, 5, QStringLiteral("водопровод"), QString(), 1, false)
                             << EntityValueData(3, id, id, 5, QStringLiteral("Газ"), QString(), 2, false);
    }
    if (kind == ExternalList || kind == ExternalBox) {
        ComponentParamsData external;
        external.executionId = 5;
        external.componentId = id;
        external.collectionData = ServerCollectionData({}, {QStringLiteral("name")}, QStringLiteral("okved"));
        reserve.componentParams << external;
    }
}

/** The first field's id; the others follow in the order given, which is the order the page lists them in. */
constexpr int FirstId = 60;

/** The chain manager's content with the fields of the kinds, in their order, at the place. */
ReserveData fieldsAt(const QList<Kind> &kinds, Place place)
{
    ReserveData reserve = ChainManagerFixture::managerContent();
    if (place == Place::TwoQuestions)
        reserve.questions << ExecutionFixture::question(71, 7);
    for (int i = 0; i < kinds.size(); ++i) {
        if (place == Place::OneQuestion)
            addField(reserve, kinds.at(i), FirstId + i, 1, 101, 20 + i);
        else
            addField(reserve, kinds.at(i), FirstId + i, 7, i % 2 == 0 ? 70 : 71, 5 + i);
    }
    return reserve;
}

using ShownValues::addressesPath;
using ShownValues::loadCollection;

/** The stored answer of the component at the chain position. */
QString storedText(SendPage::Fixture &fixture, int executionId, int chainId, int position, int componentId)
{
    return ShownValues::storedText(fixture, executionId, chainId, componentId, position);
}

/**
 * What the page does to the field of the kind without its save; what the field then shows, as storage writes it
 * (an address: its full address, which the stored record holds); empty when the page could not do it.
 */
QString act(SendPage::Fixture &fixture, QObject *field, Kind kind)
{
    switch (kind) {
    case Text: {
        const QString text = QStringLiteral("набрано в %1").arg(field->property("componentHeader").toString());
        field->setProperty("answerLiveData", text);
        return text;
    }
    case Date:
        field->setProperty("answerLiveData", QStringLiteral("05.03.2024"));
        return QStringLiteral("2024-03-05");
    case Address: {
        fixture.server().setReply(QStringLiteral("GET"), addressesPath, 200, twoAddresses);
        QSignalSpy updated(field, SIGNAL(filterResultUpdated()));
        call(field, "searchBySearchFieldRequest", {QStringLiteral("ул")});
        if (!updated.wait(EventWait::limitMs))
            return QString();
        call(field, "setAnswer", {1});
        return field->property("answerLiveDataFullAddress").toString();
    }
    case Single: {
        const QString shown = call(field, "screenValuesName", {1}).toString();
        call(field, "setAnswerLiveData", {1});
        return shown;
    }
    case Multi: {
        const QStringList shown{call(field, "screenValuesName", {0}).toString(),
                                call(field, "screenValuesName", {1}).toString()};
        call(field, "setAnswerLiveData", {0});
        call(field, "setAnswerLiveData", {1});
        return shown.join(QLatin1String(", "));
    }
    case ExternalList:
        if (!loadCollection(fixture, field))
            return QString();
        call(field, "onCheckedChooser", {1});
        call(field, "setAnswerLiveData", {1});
        return QStringLiteral("a2");
    case ExternalBox:
        if (!loadCollection(fixture, field))
            return QString();
        call(field, "setAnswerLiveData", {0});
        return QStringLiteral("a1");
    }
    return QString();
}

/** Whether the stored text is what the field showed; an address is stored as its whole record. */
bool storedAsShown(Kind kind, const QString &stored, const QString &shown)
{
    return kind == Address ? stored.contains(QStringLiteral("\"full_address\":\"%1\"").arg(shown)) : stored == shown;
}

/** The roads that store what the page shows before the answers go. */
enum class Road
{
    ScreenSend,
    ActivitySend,
    SignOut,
    ProgramEnd,
};

const char *roadName(Road road)
{
    switch (road) {
    case Road::ScreenSend:
        return "the screen's Send";
    case Road::ActivitySend:
        return "an activity's Send";
    case Road::SignOut:
        return "a sign-out, the same inspector's sign-in and the Send";
    case Road::ProgramEnd:
        return "the program's end, a start and the Send";
    }
    return "";
}

/** An activity step's form, its one question holding the fields of the kinds, stored and opened on the page. */
struct ActivityForm
{
    int executionId = -1;
    QString guid;
    int standardEntityId = 0;
};

ActivityForm openActivityForm(SendPage::Fixture &fixture, const QList<Kind> &kinds)
{
    const boost::optional<ServerVaskReserveData> reply = ActivityStep::reply(
        fixture, QStringLiteral("document"), QStringLiteral("t1@@form"), [&kinds](QJsonObject &json) {
            QJsonArray fields;
            for (int i = 0; i < kinds.size(); ++i) {
                QJsonObject field{{"id", FirstId + i},
                                  {"type", formWord(kinds.at(i))},
                                  {"position", i + 1},
                                  {"header", QStringLiteral("Поле %1").arg(FirstId + i)}};
                // The choices offer the values of the form's entity 8.
                if (kinds.at(i) == Single || kinds.at(i) == Multi)
                    field.insert(QStringLiteral("params"),
                                 QJsonObject{{"list", QJsonObject{{"entity_id", 8}, {"entity_ids", QJsonArray{17, 18}}}}});
                fields.append(field);
            }
            const QJsonObject question{{"id", 20}, {"title", "Сведения"}, {"position", 1}, {"question_components", fields}};
            json.insert(QStringLiteral("question_chains"),
                        QJsonArray{QJsonObject{{"id", 50}, {"name", "Заявитель"}, {"stage_id", 2}, {"position", 1},
                                               {"questions", QJsonArray{question}}}});
            for (const char *key : {"selected_chains", "read_only_answers", "prefilled_components",
                                    "project_component_params", "selected_component_params"})
                json.remove(QLatin1String(key));
        });
    ActivityForm form;
    if (!reply)
        return form;
    form.executionId = ActivityStep::storeAndOpen(fixture, fixture.model, *reply);
    form.guid = reply->guid;
    form.standardEntityId = reply->standardEntityId;
    fixture.showChain(0);
    TestHttpServer::Reply accepted;
    accepted.body = R"({"appeal_id":"ap"})";
    fixture.server().setReply(QStringLiteral("PUT"), ActivityStep::kStepPath, accepted);
    return form;
}


/** A field whose rule refuses what it is given: digits only, told with these words. */
ComponentParamsData digitsOnly(int componentId)
{
    ComponentParamsData params;
    params.executionId = 5;
    params.componentId = componentId;
    params.validationType = ValidationType(ValidationType::Regexp);
    params.validationValue = QStringLiteral("^[0-9]+$");
    params.errorMessage = QStringLiteral("Только цифры");
    return params;
}

/** The values a field refuses, by kind: what the road out finds shown and cannot store. */
enum class Refused
{
    TextAgainstItsRule,
    ImpossibleDate,
    AddressEditedByHand,
};

/** The roads out of a page that cannot stay: they leave the page whatever it shows. */
enum class End
{
    SignOut,
    ProgramEnd,
};

/** The roads out of the fields on screen that can stay where they are. */
enum class Leave
{
    WalkBack,
    WalkNext,
    NextQuestion,
    BackToChains,
    Add,
};

const char *leaveName(Leave leave)
{
    switch (leave) {
    case Leave::WalkBack:
        return "the walk to the chain before";
    case Leave::WalkNext:
        return "the walk to the next chain";
    case Leave::NextQuestion:
        return "a move to the next question";
    case Leave::BackToChains:
        return "a move back to the chains";
    case Leave::Add:
        return "the chain manager's Add";
    }
    return "";
}

/**
 * Question 101 holds the fields a move or an Add leaves (a text 63, a date 60, ticks 61 and 62), question 70 of the
 * produced chain 7 those a walk leaves (the text 700, a date 703, ticks 704 and 705); with refusing, each text takes
 * digits only.
 */
ReserveData leftFields(bool refusing)
{
    using namespace ExecutionFixture;
    ReserveData reserve = ChainManagerFixture::managerContent();
    reserve.components << component(63, ComponentType::InputString, 1, 101, 19)
                       << component(60, ComponentType::Date, 1, 101, 20) << component(61, ComponentType::Confirm, 1, 101, 21)
                       << component(62, ComponentType::Confirm, 1, 101, 22) << component(703, ComponentType::Date, 7, 70, 3)
                       << component(704, ComponentType::Confirm, 7, 70, 4) << component(705, ComponentType::Confirm, 7, 70, 5);
    if (refusing)
        reserve.componentParams << digitsOnly(63) << digitsOnly(700);
    return reserve;
}
} // namespace

/**
 * Several fields of a page show values no save stored: the Send stores each, whatever their number and kinds and
 * the order they are listed in, on one question or on two questions of one chain, on every road that stores what
 * the page shows (the screen's Send, an activity's, a sign-out and the program's end before the next Send); what
 * storing one does to the page (its refresh) leaves the others' values shown and waiting. A text edited by hand in
 * an address field is such a value too. A send that settles while its task is open again removes nothing the page
 * writes to.
 */
class WaitingValuesSendTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void everyValueWaitingIsSent_data()
    {
        QTest::addColumn<QList<int>>("kinds");
        QTest::addColumn<int>("place");
        QTest::addColumn<int>("road");
        const auto addRow = [](const QList<Kind> &kinds, Place place, Road road) {
            QStringList names;
            QList<int> values;
            for (Kind kind : kinds) {
                names << QString::fromLatin1(kindName(kind));
                values << kind;
            }
            QTest::newRow(qPrintable(QStringLiteral("%1, %2: %3")
                                         .arg(QString::fromLatin1(roadName(road)),
                                              place == Place::OneQuestion ? QStringLiteral("one question")
                                                                          : QStringLiteral("two questions"),
                                              names.join(QLatin1String(" then ")))))
                << values << int(place) << int(road);
        };
        for (Road road : {Road::ScreenSend, Road::SignOut, Road::ProgramEnd, Road::ActivitySend}) {
            for (Kind first : everyKind) {
                for (Kind second : everyKind) {
                    if (first == second)
                        continue;
                    if (road == Road::ActivitySend) {
                        if (!formWord(first).isEmpty() && !formWord(second).isEmpty())
                            addRow({first, second}, Place::OneQuestion, road);
                        continue;
                    }
                    addRow({first, second}, Place::OneQuestion, road);
                    // On two questions of a produced chain, the pairs that hold a choice.
                    if (first >= Single || second >= Single)
                        addRow({first, second}, Place::TwoQuestions, road);
                }
            }
        }
        addRow({Text, Multi, Single}, Place::OneQuestion, Road::ScreenSend);
        addRow({Address, Date, Multi}, Place::OneQuestion, Road::SignOut);
        addRow({Single, Text, ExternalBox}, Place::TwoQuestions, Road::ProgramEnd);
        addRow({Address, Text, Date}, Place::OneQuestion, Road::ActivitySend);
    }

    void everyValueWaitingIsSent()
    {
        QFETCH(QList<int>, kinds);
        QFETCH(int, place);
        QFETCH(int, road);
        QList<Kind> fields;
        for (int kind : kinds)
            fields << Kind(kind);
        const Road on = Road(road);
        const Place at = Place(place);
        SendPage::Fixture fixture(fieldsAt(on == Road::ActivitySend ? QList<Kind>() : fields, at));
        // A sign-in session's end stores what the page shows into the data still in place, as the program wires it.
        QObject::connect(fixture.settings()->session(), &SignInSession::renewed, &fixture.components,
                         [&fixture] { fixture.components.endSession(); });

        int executionId = 5;
        int chainId = 1;
        int position = 0;
        QString path = SendPage::kAnswersPath;
        ActivityForm form;
        if (on == Road::ActivitySend) {
            form = openActivityForm(fixture, fields);
            QVERIFY(form.executionId != -1);
            executionId = form.executionId;
            chainId = 50;
            path = ActivityStep::kStepPath;
        } else if (at == Place::TwoQuestions) {
            const QList<int> positions = fixture.addChains(1);
            QCOMPARE(positions.size(), 1);
            position = fixture.producedPosition = positions.first();
            chainId = 7;
            fixture.components.goToChain(5, 7, position, 7);
        }

        // The page's fields, each given its value without its save, in the order of the kinds.
        QList<QPointer<BaseComponentViewModel>> shownFields;
        QStringList shown;
        QStringList before;
        for (int i = 0; i < fields.size(); ++i) {
            QPointer<BaseComponentViewModel> field = fixture.shown(FirstId + i);
            QVERIFY2(field, kindName(fields.at(i)));
            before << storedText(fixture, executionId, chainId, position, FirstId + i);
            shown << act(fixture, field, fields.at(i));
            QVERIFY2(!shown.last().isEmpty(), kindName(fields.at(i)));
            shownFields << field;
        }
        for (int i = 0; i < fields.size(); ++i) {
            QVERIFY2(shownFields.at(i) && shownFields.at(i)->hasUnstoredValue(), kindName(fields.at(i)));
            // Nothing is stored before a road stores it.
            QCOMPARE(storedText(fixture, executionId, chainId, position, FirstId + i), before.at(i));
        }

        // The road stores what the page shows; where it is not a Send, the inspector sends once back on the task.
        if (on == Road::SignOut) {
            fixture.settings()->session()->renew();
            QCOMPARE(fixture.components.componentModelsCount(), 0);
            // The same inspector signs in again: a session of its own, its data in place.
            fixture.settings()->session()->renew();
            fixture.reopen();
        } else if (on == Road::ProgramEnd) {
            QVERIFY(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit"));
            // The next start builds the page anew from what the database file holds.
            fixture.components.clearComponentViewModels();
            fixture.reopen();
        }
        for (int i = 0; i < fields.size(); ++i) {
            if (on == Road::SignOut || on == Road::ProgramEnd)
                QVERIFY2(storedAsShown(fields.at(i), storedText(fixture, executionId, chainId, position, FirstId + i),
                                       shown.at(i)),
                         qPrintable(QStringLiteral("%1 before the Send: %2")
                                        .arg(QString::fromLatin1(kindName(fields.at(i))),
                                             storedText(fixture, executionId, chainId, position, FirstId + i))));
        }

        const int requests = fixture.bodies(path).size();
        QSignalSpy succeeded(&fixture.model, &TaskProgressViewModel::sendAnswersIsSuccess);
        if (on == Road::ActivitySend)
            fixture.model.sendSeparateVaskTaskAnswers(form.executionId, form.guid, false, form.standardEntityId);
        else
            fixture.model.sendAnswers();
        const QJsonObject body = fixture.nextBody(requests, path);
        QVERIFY2(!body.isEmpty(), qPrintable(fixture.parts.events.join(QLatin1String(" | "))));
        QVERIFY(QTest::qWaitFor([&] { return succeeded.count() == 1; }, EventWait::limitMs));
        // The page said it went, and nothing else.
        QCOMPARE(fixture.parts.events.filter(QStringLiteral("Ответы не отправлены")), QStringList());
        if (on != Road::ActivitySend)
            QCOMPARE(fixture.parts.events.filter(QStringLiteral("Данные успешно отправлены")).size(), 1);

        const QJsonObject queued = fixture.queueBody(executionId, path);
        for (int i = 0; i < fields.size(); ++i) {
            const QString stored = storedText(fixture, executionId, chainId, position, FirstId + i);
            QVERIFY2(storedAsShown(fields.at(i), stored, shown.at(i)),
                     qPrintable(QStringLiteral("%1: shown %2, stored %3")
                                    .arg(QString::fromLatin1(kindName(fields.at(i))), shown.at(i), stored)));
            // What went is what storage holds: the queue's own build of it sends the same, and it is no empty answer.
            const QJsonValue sent = SendPage::answerIn(body, FirstId + i);
            QVERIFY2(!sent.isUndefined() && !sent.isNull() && sent != QJsonValue(QString()), kindName(fields.at(i)));
            QCOMPARE(SendPage::answerIn(queued, FirstId + i), sent);
            if (on == Road::ActivitySend || on == Road::ScreenSend)
                QVERIFY(!shownFields.at(i) || !shownFields.at(i)->hasUnstoredValue());
        }
    }

    void anAddressEditedByHandIsStoredAsTheFieldAllowsOrTheSendStops_data()
    {
        QTest::addColumn<QString>("fillType");
        QTest::addColumn<QString>("edited");
        // The full address stored and sent; empty when the Send must stop.
        QTest::addColumn<QString>("sent");
        QTest::newRow("a text no suggestion holds, the field filled by search")
            << QString() << QStringLiteral("г Москва, ул Тверская, д 1, кв 5") << QString();
        QTest::newRow("a text no suggestion holds, the field filled by hand")
            << QStringLiteral("manual") << QStringLiteral("г Москва, ул Тверская, д 1, кв 5")
            << QStringLiteral("г Москва, ул Тверская, д 1, кв 5");
        QTest::newRow("the text of another suggestion")
            << QString() << QStringLiteral("г Москва, ул Тверская, д 1") << QStringLiteral("г Москва, ул Тверская, д 1");
    }

    void anAddressEditedByHandIsStoredAsTheFieldAllowsOrTheSendStops()
    {
        QFETCH(QString, fillType);
        QFETCH(QString, edited);
        QFETCH(QString, sent);
        ReserveData reserve = fieldsAt({Address, Single}, Place::OneQuestion);
        ComponentParamsData params;
        params.executionId = 5;
        params.componentId = FirstId;
        params.address = QJsonObject{{"enabled_fields", QJsonArray()}, {"search_by_components", false},
                                     {"fill_type", fillType}};
        reserve.componentParams << params;
        SendPage::Fixture fixture(reserve);
        QPointer<BaseComponentViewModel> address = fixture.shown(FirstId);
        QVERIFY(address);
        // The inspector picked "г Казань, ул Баумана, д 2" and saved it: that is what the server has.
        QCOMPARE(act(fixture, address, Address), QStringLiteral("г Казань, ул Баумана, д 2"));
        call(address, "save");
        QVERIFY(address && !address->hasUnstoredValue());
        QVERIFY(storedAsShown(Address, storedText(fixture, 5, 1, 0, FirstId), QStringLiteral("г Казань, ул Баумана, д 2")));
        // Then edits the text by hand, and picks in the choice after it, saving neither.
        address->setProperty("answerLiveDataFullAddress", edited);
        QVERIFY(address->hasUnstoredValue());
        QPointer<BaseComponentViewModel> choice = fixture.shown(FirstId + 1);
        const QString picked = act(fixture, choice, Single);

        const int requests = fixture.bodies().size();
        QSignalSpy succeeded(&fixture.model, &TaskProgressViewModel::sendAnswersIsSuccess);
        fixture.model.sendAnswers();
        if (sent.isEmpty()) {
            // No address holds the text: the Send stops naming the field, which says why; the old address stays
            // stored and nothing goes.
            const QStringList told = fixture.parts.events.filter(QStringLiteral("Ответы не отправлены"));
            QCOMPARE(told.size(), 1);
            QVERIFY2(told.first().contains(QStringLiteral("«Поле %1»").arg(FirstId)), qPrintable(told.first()));
            QVERIFY(address);
            QCOMPARE(address->showErrorLiveData(), AddressComponentViewModel::editedTextText());
            QCOMPARE(address->property("answerLiveDataFullAddress").toString(), edited);
            QVERIFY(address->hasUnstoredValue());
            QVERIFY(storedAsShown(Address, storedText(fixture, 5, 1, 0, FirstId),
                                  QStringLiteral("г Казань, ул Баумана, д 2")));
            QCOMPARE(fixture.parts.events.filter(QStringLiteral("Данные успешно отправлены")), QStringList());
            QCOMPARE(fixture.bodies().size(), requests);
            QCOMPARE(succeeded.count(), 0);
            return;
        }
        const QJsonObject body = fixture.nextBody(requests);
        QVERIFY(QTest::qWaitFor([&] { return succeeded.count() == 1; }, EventWait::limitMs));
        QCOMPARE(fixture.parts.events.filter(QStringLiteral("Данные успешно отправлены")).size(), 1);
        QVERIFY2(storedAsShown(Address, storedText(fixture, 5, 1, 0, FirstId), sent),
                 qPrintable(storedText(fixture, 5, 1, 0, FirstId)));
        QCOMPARE(storedText(fixture, 5, 1, 0, FirstId + 1), picked);
        const QJsonValue address_ = SendPage::answerIn(body, FirstId);
        QVERIFY2(QJsonDocument(address_.toObject()).toJson().contains(sent.toUtf8()),
                 QJsonDocument(address_.toObject()).toJson().constData());
        QVERIFY(!QJsonDocument(address_.toObject()).toJson().contains("Баумана"));
        QCOMPARE(SendPage::answerIn(fixture.queueBody(), FirstId), address_);
    }

    void aValueNoRoadOutCouldStoreWaitsWithItsOwner_data()
    {
        QTest::addColumn<int>("refused");
        QTest::addColumn<int>("end");
        for (End end : {End::SignOut, End::ProgramEnd}) {
            const QString road = end == End::SignOut ? QStringLiteral("a sign-out and the same inspector's sign-in")
                                                     : QStringLiteral("the program's end and its start");
            QTest::newRow(qPrintable(road + QStringLiteral(": an address edited by hand that no suggestion holds")))
                << int(Refused::AddressEditedByHand) << int(end);
            QTest::newRow(qPrintable(road + QStringLiteral(": a text its rule refuses")))
                << int(Refused::TextAgainstItsRule) << int(end);
            QTest::newRow(qPrintable(road + QStringLiteral(": a date no calendar holds")))
                << int(Refused::ImpossibleDate) << int(end);
        }
    }

    void aValueNoRoadOutCouldStoreWaitsWithItsOwner()
    {
        QFETCH(int, refused);
        QFETCH(int, end);
        const Refused value = Refused(refused);
        const Kind kind = value == Refused::AddressEditedByHand ? Address : value == Refused::ImpossibleDate ? Date : Text;
        ReserveData reserve = fieldsAt({kind}, Place::OneQuestion);
        if (value == Refused::TextAgainstItsRule)
            reserve.componentParams << digitsOnly(FirstId);
        SendPage::Fixture fixture(reserve);
        QObject::connect(fixture.settings()->session(), &SignInSession::renewed, &fixture.components,
                         [&fixture] { fixture.components.endSession(); });
        QPointer<BaseComponentViewModel> field = fixture.shown(FirstId);
        QVERIFY(field);

        // What the field held and the inspector saved, then replaced without a save by what its rule refuses.
        QString replaced;
        QString shown;
        QString property = QStringLiteral("answerLiveData");
        if (value == Refused::AddressEditedByHand) {
            replaced = act(fixture, field, Address);
            call(field, "save");
            shown = QStringLiteral("г Москва, ул Тверская, д 1, кв 5");
            property = QStringLiteral("answerLiveDataFullAddress");
        } else {
            replaced = value == Refused::ImpossibleDate ? QStringLiteral("05.03.2024") : QStringLiteral("1");
            fixture.typeAndSave(field, replaced);
            shown = value == Refused::ImpossibleDate ? QStringLiteral("31.02.2024") : QStringLiteral("abc");
        }
        QVERIFY(field && !field->hasUnstoredValue());
        const QString storedBefore = storedText(fixture, 5, 1, 0, FirstId);
        QVERIFY(field->setProperty(qPrintable(property), shown));
        QVERIFY(field->hasUnstoredValue());

        if (End(end) == End::SignOut) {
            fixture.settings()->session()->renew();
            QCOMPARE(fixture.components.componentModelsCount(), 0);
            fixture.settings()->session()->renew();
        } else {
            QVERIFY(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit"));
            fixture.components.clearComponentViewModels();
        }
        // The answer it replaced stays stored; the execution counts as waiting for the inspector, and what every
        // page tells of it (the card, the lists, the sign-out's count) names the field.
        QCOMPARE(storedText(fixture, 5, 1, 0, FirstId), storedBefore);
        const UnsentExecutions::WaitingWork waiting = UnsentExecutions::waitingOf(5);
        QCOMPARE(waiting.waiting, UnsentExecutions::Waiting::ForInspector);
        QVERIFY2(UnsentExecutions::waitingText(waiting).contains(QStringLiteral("«Поле %1»").arg(FirstId)),
                 qPrintable(UnsentExecutions::waitingText(waiting)));
        QCOMPARE(UnsentExecutions::waitingCounts().value_or(UnsentExecutions::WaitingCounts()).forInspector, 1);

        // The next opening shows it in its field, waiting.
        fixture.reopen();
        field = fixture.shown(FirstId);
        QVERIFY(field);
        QCOMPARE(field->property(qPrintable(property)).toString(), shown);
        QVERIFY(field->hasUnstoredValue());

        // The Send stops naming the field, and the queue's road sends nothing either: what would go is replaced.
        const int requests = fixture.bodies().size();
        fixture.model.sendAnswers();
        const QStringList told = fixture.parts.events.filter(QStringLiteral("Ответы не отправлены"));
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().contains(QStringLiteral("«Поле %1»").arg(FirstId)), qPrintable(told.first()));
        QString queueWords;
        fixture.progressInteractor.sendStoredExecution(
            5, [](bool) {}, [&queueWords](const QString &message) { queueWords = message; });
        QVERIFY2(queueWords.contains(QStringLiteral("«Поле %1»").arg(FirstId)), qPrintable(queueWords));
        QCOMPARE(fixture.bodies().size(), requests);
        QCOMPARE(fixture.parts.events.filter(QStringLiteral("Данные успешно отправлены")), QStringList());

        // Mended, it goes, and the answer it replaced never does.
        QString mended;
        if (value == Refused::AddressEditedByHand) {
            fixture.server().setReply(QStringLiteral("GET"), addressesPath, 200, twoAddresses);
            QSignalSpy updated(field, SIGNAL(filterResultUpdated()));
            call(field, "searchBySearchFieldRequest", {QStringLiteral("ул")});
            QVERIFY(updated.wait(EventWait::limitMs));
            mended = QStringLiteral("г Москва, ул Тверская, д 1");
            field->setProperty("answerLiveDataFullAddress", mended);
        } else {
            mended = value == Refused::ImpossibleDate ? QStringLiteral("06.03.2024") : QStringLiteral("7");
            field->setProperty("answerLiveData", mended);
        }
        QSignalSpy succeeded(&fixture.model, &TaskProgressViewModel::sendAnswersIsSuccess);
        fixture.model.sendAnswers();
        const QJsonObject body = fixture.nextBody(requests);
        QVERIFY2(!body.isEmpty(), qPrintable(fixture.parts.events.join(QLatin1String(" | "))));
        QVERIFY(QTest::qWaitFor([&] { return succeeded.count() == 1; }, EventWait::limitMs));
        const QByteArray sent = QJsonDocument(QJsonArray{SendPage::answerIn(body, FirstId)}).toJson();
        const QString expected = value == Refused::ImpossibleDate ? QStringLiteral("2024-03-06") : mended;
        QVERIFY2(sent.contains(expected.toUtf8()), sent.constData());
        QVERIFY2(!sent.contains(value == Refused::AddressEditedByHand ? QByteArray("Баумана") : replaced.toUtf8()),
                 sent.constData());
        QCOMPARE(UnsentExecutions::waitingOf(5).waiting, UnsentExecutions::Waiting::Nothing);
    }

    /**
     * A value kept at a sign-out (a text its rule refuses) whose field a later save of the inspector hides holds
     * nothing back: it is not counted nor named, and the Send and the queue go, without the hidden field's answer;
     * shown again, the field shows the kept value, waiting, and holds the Send again.
     */
    void aKeptValueWhoseFieldALaterSaveHidesHoldsNothing()
    {
        ReserveData reserve = fieldsAt({Text, Text}, Place::OneQuestion);
        reserve.componentParams << digitsOnly(FirstId);
        // The first field shows while the second does not say to hide it.
        reserve.componentConditions << ComponentConditionData(
            1, 5, FirstId,
            QStringLiteral(R"({"operator":"!=","operand":{"type":"answer","value":{"find_by":{"question_component_id":%1}}},)"
                           R"("other_operand":{"type":"value","value":"скрыть"}})")
                .arg(FirstId + 1),
            QString(), QStringLiteral("visible"), QString(), QString(), QString(), QString());
        SendPage::Fixture fixture(reserve);
        QObject::connect(fixture.settings()->session(), &SignInSession::renewed, &fixture.components,
                         [&fixture] { fixture.components.endSession(); });
        QPointer<BaseComponentViewModel> field = fixture.shown(FirstId);
        QVERIFY(field);
        fixture.typeAndSave(field, QStringLiteral("1"));
        field->setProperty("answerLiveData", QStringLiteral("abc"));
        QVERIFY(field->hasUnstoredValue());
        fixture.settings()->session()->renew();
        fixture.settings()->session()->renew();
        const QString named = QStringLiteral("«Поле %1»").arg(FirstId);
        QVERIFY(UnsentExecutions::waitingText(UnsentExecutions::waitingOf(5)).contains(named));

        // Opened again, the kept value waits in its field; the other field's save hides it.
        fixture.reopen();
        QVERIFY(fixture.shown(FirstId) && fixture.shown(FirstId)->hasUnstoredValue());
        fixture.typeAndSave(fixture.shown(FirstId + 1), QStringLiteral("скрыть"));
        QVERIFY(!fixture.shown(FirstId));
        const UnsentExecutions::WaitingWork waiting = UnsentExecutions::waitingOf(5);
        QVERIFY(waiting.waiting != UnsentExecutions::Waiting::ForInspector);
        QVERIFY2(!UnsentExecutions::waitingText(waiting).contains(named), qPrintable(UnsentExecutions::waitingText(waiting)));
        QCOMPARE(UnsentExecutions::waitingCounts().value_or(UnsentExecutions::WaitingCounts()).forInspector, 0);
        QVERIFY2(fixture.messages.filter(QStringLiteral("ни оставить")).isEmpty(),
                 qPrintable(fixture.messages.join(QLatin1String(" | "))));

        // The Send goes, and so does the queue's road; neither names the hidden field.
        QSignalSpy succeeded(&fixture.model, &TaskProgressViewModel::sendAnswersIsSuccess);
        const int requests = fixture.bodies().size();
        fixture.model.sendAnswers();
        const QJsonObject body = fixture.nextBody(requests);
        QVERIFY2(!body.isEmpty(), qPrintable(fixture.parts.events.join(QLatin1String(" | "))));
        QVERIFY(QTest::qWaitFor([&] { return succeeded.count() == 1; }, EventWait::limitMs));
        QCOMPARE(SendPage::answerIn(body, FirstId + 1), QJsonValue(QStringLiteral("скрыть")));
        QCOMPARE(fixture.parts.events.filter(QStringLiteral("не отправлены")), QStringList());
        QCOMPARE(SendPage::answerIn(fixture.queueBody(), FirstId + 1), QJsonValue(QStringLiteral("скрыть")));

        // Shown again, the field shows its kept value, waiting, and the Send stops naming it.
        fixture.typeAndSave(fixture.shown(FirstId + 1), QStringLiteral("показать"));
        field = fixture.shown(FirstId);
        QVERIFY(field);
        QCOMPARE(field->property("answerLiveData").toString(), QStringLiteral("abc"));
        QVERIFY(field->hasUnstoredValue());
        QCOMPARE(UnsentExecutions::waitingOf(5).waiting, UnsentExecutions::Waiting::ForInspector);
        fixture.model.sendAnswers();
        const QStringList told = fixture.parts.events.filter(QStringLiteral("Ответы не отправлены"));
        QVERIFY2(told.size() == 1 && told.first().contains(named), qPrintable(fixture.parts.events.join(" | ")));
    }

    void aKeptValueThatIsTheStoredOneHoldsNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("value");
        QTest::newRow("a text") << int(Text) << QStringLiteral("1");
        QTest::newRow("a date") << int(Date) << QStringLiteral("05.03.2024");
    }

    /**
     * A value kept for a field (by an earlier release, which kept a value brought back to the stored one) that is what
     * storage holds for it waits for nothing: the opening shows the field as stored, without words, and forgets the
     * kept value; nothing holds the task back, and the Send goes.
     */
    void aKeptValueThatIsTheStoredOneHoldsNothing()
    {
        QFETCH(int, kind);
        QFETCH(QString, value);
        SendPage::Fixture fixture(fieldsAt({Kind(kind)}, Place::OneQuestion));
        // The page's fields end at each opening, as the program wires it: the next opening makes them anew.
        fixture.model.setFieldsClose([&fixture](bool store) { return fixture.components.closeFields(store); });
        QPointer<BaseComponentViewModel> field = fixture.shown(FirstId);
        QVERIFY(field);
        if (Kind(kind) == Date)
            call(field, "onDatePick", {value});
        else
            fixture.typeAndSave(field, value);
        QVERIFY(field && !field->hasUnstoredValue());
        const QString stored = storedText(fixture, 5, 1, 0, FirstId);
        const ComponentIdItem key = field->componentItem().key;
        QVERIFY(KeptShownValues::keep(key, field->componentHeader(),
                                      QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact))));
        QCOMPARE(UnsentExecutions::waitingOf(5).waiting, UnsentExecutions::Waiting::ForInspector);

        fixture.messages.clear();
        fixture.reopen();
        field = fixture.shown(FirstId);
        QVERIFY(field);
        QCOMPARE(field->property("answerLiveData").toString(), value);
        QVERIFY(!field->hasUnstoredValue());
        QCOMPARE(field->showErrorLiveData(), QString());
        QVERIFY(!KeptShownValues::valueOf(key));
        QVERIFY(UnsentExecutions::waitingOf(5).waiting != UnsentExecutions::Waiting::ForInspector);

        QSignalSpy succeeded(&fixture.model, &TaskProgressViewModel::sendAnswersIsSuccess);
        const int requests = fixture.bodies().size();
        fixture.model.sendAnswers();
        QVERIFY2(!fixture.nextBody(requests).isEmpty(), qPrintable(fixture.parts.events.join(QLatin1String(" | "))));
        QVERIFY(QTest::qWaitFor([&] { return succeeded.count() == 1; }, EventWait::limitMs));
        QCOMPARE(fixture.parts.events.filter(QStringLiteral("не отправлены")), QStringList());
        QCOMPARE(storedText(fixture, 5, 1, 0, FirstId), stored);
    }

    void theRoadsThatLeaveTheFieldsStoreWhatTheyShowOrStay_data()
    {
        QTest::addColumn<int>("leave");
        QTest::addColumn<bool>("refusing");
        for (Leave leave : {Leave::WalkBack, Leave::WalkNext, Leave::NextQuestion, Leave::BackToChains, Leave::Add}) {
            QTest::newRow(qPrintable(QStringLiteral("%1: a text, a date and two ticks").arg(leaveName(leave))))
                << int(leave) << false;
            QTest::newRow(qPrintable(QStringLiteral("%1: the text refused by its rule").arg(leaveName(leave))))
                << int(leave) << true;
        }
    }

    void theRoadsThatLeaveTheFieldsStoreWhatTheyShowOrStay()
    {
        QFETCH(int, leave);
        QFETCH(bool, refusing);
        const Leave road = Leave(leave);
        SendPage::Fixture fixture(leftFields(refusing));
        // Each step out of the question asks the page first, as the program wires it.
        fixture.model.setLeaveStore([&fixture] { return fixture.components.storeBeforeLeaving(); });
        // The required text before the manager is answered: nothing else holds a move back.
        QVERIFY(fixture.answerA(QStringLiteral("ответ")));
        const bool walk = road == Leave::WalkBack || road == Leave::WalkNext;
        int chainId = 1;
        int position = 0;
        if (walk) {
            const int earlier = fixture.addChains(1).first();
            call(fixture.manager(), "onClickedAdd");
            const int added = fixture.openChain().second;
            if (road == Leave::WalkNext) {
                call(&fixture.components, "onGoBackChain");
                QCOMPARE(fixture.openChain(), qMakePair(7, earlier));
            }
            chainId = 7;
            position = road == Leave::WalkNext ? earlier : added;
        }
        const QList<int> ids = walk ? QList<int>{700, 703, 704, 705} : QList<int>{63, 60, 61, 62};
        const QString text = refusing ? QStringLiteral("abc") : QStringLiteral("набрано");
        for (int id : ids)
            QVERIFY2(fixture.shown(id), qPrintable(QString::number(id)));
        fixture.shown(ids.at(0))->setProperty("answerLiveData", text);
        fixture.shown(ids.at(1))->setProperty("answerLiveData", QStringLiteral("05.03.2024"));
        fixture.shown(ids.at(2))->setProperty("answerLiveData", true);
        fixture.shown(ids.at(3))->setProperty("answerLiveData", true);
        const QPair<int, int> before = fixture.openChain();
        const int chainIndex = fixture.contextInteractor.chainIndex();
        const QString textBefore = storedText(fixture, 5, chainId, position, ids.at(0));
        const int produced = fixture.progressInteractor.getProducedChains(fixture.key(30)).size();

        TaskProgressViewModel::Ways way = TaskProgressViewModel::RefreshComponents;
        switch (road) {
        case Leave::WalkBack:
            call(&fixture.components, "onGoBackChain");
            break;
        case Leave::WalkNext:
            call(&fixture.components, "onGoNextChain");
            break;
        case Leave::NextQuestion:
            way = fixture.model.onGoNext();
            break;
        case Leave::BackToChains:
            way = fixture.model.onGoBack();
            break;
        case Leave::Add:
            call(fixture.manager(), "onClickedAdd");
            break;
        }

        // What the components page tells goes through its own message service.
        const QStringList told = fixture.messages.filter(QStringLiteral("не сохранено"));
        if (refusing) {
            // The road stays where it was, naming the field; the text still shows, waiting, and the rest is stored.
            QVERIFY2(told.size() == 1, qPrintable(fixture.messages.join(QLatin1String(" | "))));
            QVERIFY2(told.first().contains(QStringLiteral("«component %1»").arg(ids.at(0))), qPrintable(told.first()));
            QCOMPARE(fixture.openChain(), before);
            QCOMPARE(fixture.contextInteractor.chainIndex(), chainIndex);
            QCOMPARE(fixture.progressInteractor.getProducedChains(fixture.key(30)).size(), produced);
            if (road == Leave::NextQuestion || road == Leave::BackToChains)
                QCOMPARE(way, TaskProgressViewModel::DoNothing);
            QVERIFY(fixture.shown(ids.at(0)));
            QCOMPARE(fixture.shown(ids.at(0))->property("answerLiveData").toString(), text);
            QVERIFY(fixture.shown(ids.at(0))->hasUnstoredValue());
            QCOMPARE(storedText(fixture, 5, chainId, position, ids.at(0)), textBefore);
            QCOMPARE(storedText(fixture, 5, chainId, position, ids.at(1)), QStringLiteral("2024-03-05"));
            return;
        }
        // The road went, and every value the fields showed is stored as the Send stores it, and goes with it.
        QCOMPARE(told, QStringList());
        if (road == Leave::NextQuestion || road == Leave::BackToChains) {
            QVERIFY(way != TaskProgressViewModel::DoNothing);
            fixture.components.reloadAll();
        } else {
            QVERIFY(fixture.openChain() != before);
        }
        QCOMPARE(storedText(fixture, 5, chainId, position, ids.at(0)), text);
        QCOMPARE(storedText(fixture, 5, chainId, position, ids.at(1)), QStringLiteral("2024-03-05"));
        QCOMPARE(storedText(fixture, 5, chainId, position, ids.at(2)), QStringLiteral("1"));
        QCOMPARE(storedText(fixture, 5, chainId, position, ids.at(3)), QStringLiteral("1"));
        // What the queue's road then sends of the question left is what it showed.
        if (!walk)
            QCOMPARE(SendPage::answerIn(fixture.queueBody(), ids.at(0)), QJsonValue(text));
    }

    void aSendSettledWhileItsTaskIsOpenAgainLeavesTheCamerasFolder()
    {
        ReserveData reserve = ChainManagerFixture::managerContent();
        reserve.components << ExecutionFixture::component(31, ComponentType::Photo, 1, 101, 9);
        SendPage::Fixture fixture(reserve);
        fixture.answerA(QStringLiteral("отправлено"));
        TestHttpServer::Reply held;
        held.body = R"({"success":true})";
        held.held = true;
        fixture.server().setReply(QStringLiteral("POST"), SendPage::kAnswersPath, held);
        QSignalSpy succeeded(&fixture.model, &TaskProgressViewModel::sendAnswersIsSuccess);
        const int requests = fixture.bodies().size();
        fixture.model.sendAnswers();
        QVERIFY(!fixture.nextBody(requests).isEmpty());

        // While the send runs the inspector leaves the task, opens it again and opens the camera on its photo.
        fixture.model.leaveExecution();
        fixture.reopen();
        QPointer<BaseComponentViewModel> gallery = fixture.shown(31);
        QVERIFY(gallery);
        call(gallery, "onCameraButtonClick");
        const QString shot = call(gallery, "photoPath").toString();
        QVERIFY(!shot.isEmpty());
        QVERIFY(QFileInfo(shot).absoluteDir().exists());

        fixture.server().releaseHeld();
        QVERIFY(QTest::qWaitFor([&] { return succeeded.count() == 1; }, EventWait::limitMs));
        // The camera writes its shot where it was told to, and hands it back.
        QFile file(shot);
        QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(shot));
        const QByteArray photo = MediaFiles::jpegWithExif();
        QCOMPARE(file.write(photo), qint64(photo.size()));
        file.close();
        QVERIFY(gallery);
        call(gallery, "savePhotoAttachment", {shot});
        QCOMPARE(fixture.parts.events.filter(QStringLiteral("Фото не прикреплено")), QStringList());
        QVERIFY(gallery);
        QCOMPARE(qobject_cast<BaseAttachmentComponentViewModel *>(gallery.data())->attachmentIds().size(), 1);
        QVERIFY(QFileInfo::exists(shot));
        // The shot is the execution's work not yet sent: the next Send carries it.
        QVERIFY(fixture.storage()->getFileAttachments(5).size() == 1);
    }
};

TELVARION_TEST(WaitingValuesSendTest)

#include "WaitingValuesSendTest.moc"
