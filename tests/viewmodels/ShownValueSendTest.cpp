#include "ActivityStep.h"
#include "ChoiceFixture.h"
#include "EventWait.h"
#include "FakeDBusService.h"
#include "SendPageFixture.h"
#include "ShownValues.h"
#include "TestRegistry.h"
#include "TimeZoneGuard.h"

#include "storage/database/UnsentExecutions.h"
#include "storage/settings/SignInSession.h"
#include "viewmodels/components/GeneratorUinComponentViewModel.h"

#include <QCoreApplication>

#include <QJsonArray>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

namespace {

enum Id {
    StringId = 11,
    IntId = 16,
    FloatId = 17,
    QrId = 40,
    DateId = 41,
    CalendarId = 42,
    TimeId = 43,
    ConfirmId = 44,
    AddressId = 45,
    SingleId = 46,
    MultiId = 47,
    SinglePhotoId = 48,
    MultiPhotoId = 49,
    ExternalListId = 50,
    ExternalBoxId = 51,
    UinKbkId = 52,
    UinId = 53,
    /** A text whose "скрыть" hides the field of the row, in the table of roads out. */
    HiderId = 54,
};

using ShownValues::addressesPath;

/**
 * Question 101 of the components fixture (a text 11, a whole number 16, a decimal 17) with one component of every
 * other kind whose field holds a value before its save: a code, a date, a date and time, a time, a confirmation, an
 * address, the four choices over "Вода", "водопровод" and "Газ", the two choices of the collection "okved", a
 * generated number whose task gives a КБК and one whose task gives neither КБК nor УРН.
 */
ReserveData shownValues()
{
    using namespace ExecutionFixture;
    ReserveData reserve = ComponentFixture::numbers();
    reserve.components << component(QrId, ComponentType::QrCode, 1, 101, 8)
                       << component(DateId, ComponentType::Date, 1, 101, 9)
                       << component(CalendarId, ComponentType::DateTime, 1, 101, 10)
                       << component(TimeId, ComponentType::Time, 1, 101, 11)
                       << component(ConfirmId, ComponentType::Confirm, 1, 101, 12)
                       << component(AddressId, ComponentType::Address, 1, 101, 13)
                       << component(SingleId, ComponentType::ListSingleChoice, 1, 101, 14)
                       << component(MultiId, ComponentType::ListMultipleChoice, 1, 101, 15)
                       << component(SinglePhotoId, ComponentType::SingleChoicePhoto, 1, 101, 16)
                       << component(MultiPhotoId, ComponentType::MultiChoicePhoto, 1, 101, 17)
                       << component(ExternalListId, ComponentType::ExternalList, 1, 101, 18)
                       << component(ExternalBoxId, ComponentType::ExternalCheckBox, 1, 101, 19)
                       << component(UinId, ComponentType::Uin, 1, 101, 20)
                       << component(UinKbkId, ComponentType::Uin, 1, 101, 21);
    ComponentParamsData kbk;
    kbk.executionId = 5;
    kbk.componentId = UinKbkId;
    kbk.kbk = QStringLiteral("18810");
    reserve.componentParams << kbk;
    for (int componentId : {int(SingleId), int(MultiId), int(SinglePhotoId), int(MultiPhotoId)}) {
        reserve.entities << EntityData(componentId, componentId, 5, QStringLiteral("water"));
        reserve.entityValues
            << EntityValueData(1, componentId, componentId, 5, QStringLiteral("Вода"), QString(), 3, false)
            << EntityValueData(2, componentId, componentId, 5, QStringLiteral("водопровод"), QString(), 1, false)
            << EntityValueData(3, componentId, componentId, 5, QStringLiteral("Газ"), QString(), 2, false);
    }
    for (int componentId : {int(ExternalListId), int(ExternalBoxId)}) {
        ComponentParamsData external;
        external.executionId = 5;
        external.componentId = componentId;
        external.collectionData = ServerCollectionData({}, {QStringLiteral("name")}, QStringLiteral("okved"));
        reserve.componentParams << external;
    }
    return reserve;
}

using ShownValues::loadCollection;
using ShownValues::storedText;

/**
 * One kind whose field holds a value before its save: what the page does to it without the save, and what
 * storage holds once the Send went; null when the field's own rule refuses the value and the Send must stop.
 */
struct PendingKind
{
    const char *name;
    ComponentType::Kind kind;
    int componentId;
    bool (*act)(SendPage::Fixture &, QObject *);
    const char *stored;
};

const QList<PendingKind> &pendingKinds()
{
    static const QList<PendingKind> kinds = {
        {"a single choice tapped", ComponentType::ListSingleChoice, SingleId,
         [](SendPage::Fixture &, QObject *field) {
             call(field, "setAnswerLiveData", {1});
             return true;
         },
         "Газ"},
        {"a whole number typed", ComponentType::InputInt, IntId,
         [](SendPage::Fixture &, QObject *field) { return field->setProperty("answerLiveData", QStringLiteral("42")); },
         "42"},
        {"a decimal typed", ComponentType::InputFloat, FloatId,
         [](SendPage::Fixture &, QObject *field) { return field->setProperty("answerLiveData", QStringLiteral("2.5")); },
         "2.5"},
        {"a text typed", ComponentType::InputString, StringId,
         [](SendPage::Fixture &, QObject *field) { return field->setProperty("answerLiveData", QStringLiteral("typed")); },
         "typed"},
        {"two values of a multiple choice tapped", ComponentType::ListMultipleChoice, MultiId,
         [](SendPage::Fixture &, QObject *field) {
             call(field, "setAnswerLiveData", {0});
             call(field, "setAnswerLiveData", {1});
             return true;
         },
         "водопровод, Газ"},
        {"a date typed", ComponentType::Date, DateId,
         [](SendPage::Fixture &, QObject *field) {
             return field->setProperty("answerLiveData", QStringLiteral("05.03.2024"));
         },
         "2024-03-05"},
        {"a date and time typed", ComponentType::DateTime, CalendarId,
         [](SendPage::Fixture &, QObject *field) {
             return field->setProperty("answerLiveData", QStringLiteral("05.03.2024 9:05"));
         },
         "2024-03-05T09:05:00Z"},
        {"a time typed", ComponentType::Time, TimeId,
         [](SendPage::Fixture &, QObject *field) { return field->setProperty("answerLiveData", QStringLiteral("9:05")); },
         "9:05"},
        {"a photo choice tapped", ComponentType::SingleChoicePhoto, SinglePhotoId,
         [](SendPage::Fixture &, QObject *field) {
             call(field, "setAnswerLiveData", {1});
             return true;
         },
         "Газ"},
        {"two photo choices tapped", ComponentType::MultiChoicePhoto, MultiPhotoId,
         [](SendPage::Fixture &, QObject *field) {
             call(field, "setAnswerLiveData", {0});
             call(field, "setAnswerLiveData", {1});
             return true;
         },
         "водопровод, Газ"},
        {"a code typed", ComponentType::QrCode, QrId,
         [](SendPage::Fixture &, QObject *field) { return field->setProperty("answerLiveData", QStringLiteral("QR-7")); },
         "QR-7"},
        {"a confirmation ticked", ComponentType::Confirm, ConfirmId,
         [](SendPage::Fixture &, QObject *field) { return field->setProperty("answerLiveData", true); }, "1"},
        {"a payment number typed by hand", ComponentType::Uin, UinKbkId,
         [](SendPage::Fixture &, QObject *field) {
             return field->setProperty("answerLiveData", QStringLiteral("18800000001"));
         },
         "18800000001"},
        {"a number typed where the task gives neither КБК nor УРН", ComponentType::Uin, UinId,
         [](SendPage::Fixture &, QObject *field) {
             return field->setProperty("answerLiveData", QStringLiteral("18800000001"));
         },
         nullptr},
        {"a value of the collection chosen", ComponentType::ExternalList, ExternalListId,
         [](SendPage::Fixture &fixture, QObject *field) {
             if (!loadCollection(fixture, field))
                 return false;
             call(field, "onCheckedChooser", {1});
             call(field, "setAnswerLiveData", {1});
             return true;
         },
         "a2"},
        {"a value of the collection ticked", ComponentType::ExternalCheckBox, ExternalBoxId,
         [](SendPage::Fixture &fixture, QObject *field) {
             if (!loadCollection(fixture, field))
                 return false;
             call(field, "setAnswerLiveData", {0});
             return true;
         },
         "a1"},
        {"an address suggestion picked", ComponentType::Address, AddressId,
         [](SendPage::Fixture &fixture, QObject *field) {
             fixture.server().setReply(
                 QStringLiteral("GET"), addressesPath, 200,
                 R"([{"full_address":"г Москва, ул Тверская, д 1","city":"г Москва"},)"
                 R"({"full_address":"г Казань, ул Баумана, д 2","city":"г Казань","street":"ул Баумана"}])");
             QSignalSpy updated(field, SIGNAL(filterResultUpdated()));
             call(field, "searchBySearchFieldRequest", {QStringLiteral("ул")});
             if (!updated.wait(EventWait::limitMs))
                 return false;
             call(field, "setAnswer", {1});
             return true;
         },
         "\"full_address\":\"г Казань, ул Баумана, д 2\""},
    };
    return kinds;
}

/**
 * The kinds whose field shows nothing a save has still to store: each change is stored (or attached) by the road
 * that makes it, a recording and a track as they are taken; the reason stands in for the row.
 */
struct StoredAtOnce
{
    ComponentType::Kind kind;
    Answer::TypeId answer;
    const char *reason;
};

const QList<StoredAtOnce> &kindsStoredAtOnce()
{
    static const QList<StoredAtOnce> kinds = {
        {ComponentType::Geo, Answer::Geo, "a check-in is stored as the position comes"},
        {ComponentType::WriteTrack, Answer::WriteTrack, "a track's points are stored as they come"},
        {ComponentType::Track, Answer::Track, "a track's points are stored as they come"},
        {ComponentType::Photo, Answer::Gallery, "a photo is attached when it is taken or picked"},
        {ComponentType::Video, Answer::Video, "a video is attached when it is taken or picked"},
        {ComponentType::Document, Answer::FileDocument, "a document is attached when it is picked"},
        {ComponentType::Polygon, Answer::Polygon, "a polygon's points are stored as they are set"},
        {ComponentType::ChainManager, Answer::ChainManager, "a chain is stored when it is added or removed"},
        {ComponentType::Audio, Answer::Audio, "a recording is attached when it stops; one under way stops the Send"},
        {ComponentType::PaperTemplates, Answer::PaperTemplates, "a document is attached when it is rendered"},
    };
    return kinds;
}

/** How the page brings a kind's field back to what it showed before its row's change: none where it cannot. */
enum class Back
{
    /** The property the row changed set again to what it held. */
    PropertyAgain,
    /** The same taps again, which take back what they ticked. */
    TapsAgain,
};

/** The kinds whose field the page can bring back, by component; the others with the reason it cannot. */
const QHash<int, Back> &kindsBroughtBack()
{
    static const QHash<int, Back> kinds = {
        {IntId, Back::PropertyAgain},     {FloatId, Back::PropertyAgain},  {StringId, Back::PropertyAgain},
        {DateId, Back::PropertyAgain},    {CalendarId, Back::PropertyAgain}, {TimeId, Back::PropertyAgain},
        {QrId, Back::PropertyAgain},      {ConfirmId, Back::PropertyAgain}, {UinKbkId, Back::PropertyAgain},
        {UinId, Back::PropertyAgain},     {MultiId, Back::TapsAgain},      {MultiPhotoId, Back::TapsAgain},
    };
    return kinds;
}

const QHash<int, const char *> &kindsNotBroughtBack()
{
    static const QHash<int, const char *> kinds = {
        {SingleId, "a single choice tapped has no tap that takes it back to none"},
        {SinglePhotoId, "a single choice tapped has no tap that takes it back to none"},
        {ExternalListId, "a collection's chosen value has no tap that takes it back to none"},
        {ExternalBoxId, "a collection's values load anew with each opening of its list: no tap there is the first's"},
        {AddressId, "a suggestion picked has no pick that takes it back to none"},
    };
    return kinds;
}

/** The roads out of a page: those that only keep what the fields show, then those that store it first. */
enum class Out
{
    OtherTaskOpened,
    HidingCondition,
    Back,
    SignOut,
    EndThenStart,
};

const QList<QPair<Out, const char *>> &roadsOut()
{
    static const QList<QPair<Out, const char *>> roads = {
        {Out::OtherTaskOpened, "another task opened without the back"},
        {Out::HidingCondition, "a condition hiding the field"},
        {Out::Back, "the back"},
        {Out::SignOut, "a sign-out and the same inspector's sign-in"},
        {Out::EndThenStart, "the program's end and its start"},
    };
    return roads;
}

/** What the field shows, as the page reads it. */
QJsonValue shownIn(QObject *field, const PendingKind &kind)
{
    const char *property = kind.kind == ComponentType::Address ? "answerLiveDataFullAddress" : "answerLiveData";
    return QJsonValue::fromVariant(field->property(property));
}

/** Whether the stored text is the one the row expects once the value is stored. */
bool storedAsExpected(const PendingKind &kind, const QString &stored)
{
    return kind.kind == ComponentType::Address ? stored.contains(QString::fromUtf8(kind.stored))
                                               : stored == QString::fromUtf8(kind.stored);
}

/** Every word the page, the screen and the system told, in order. */
QStringList wordsOf(SendPage::Fixture &fixture)
{
    return fixture.messages + fixture.parts.events;
}

} // namespace

/**
 * The Send goes out with what every field of the page shows: a value typed, picked, ticked or chosen and not
 * saved is stored first, as the field's own save would store it, on the screen's Send and on an activity's, or
 * the Send stops with words that name the field. One rule over every kind: each kind's view model tells whether
 * its field waits for a save.
 */
class ShownValueSendTest : public QObject
{
    Q_OBJECT

private:
    /**
     * The Send asked before went with success, what the field showed stored as the row expects it: the body carries
     * it, and the queue's own build from storage sends the same.
     */
    static void verifySentAsStored(SendPage::Fixture &fixture, const PendingKind &kind, int before,
                                   QSignalSpy &succeeded)
    {
        const QJsonObject body = fixture.nextBody(before);
        QVERIFY2(!body.isEmpty(), qPrintable(wordsOf(fixture).join(QLatin1String(" | "))));
        QVERIFY(QTest::qWaitFor([&] { return succeeded.count() == 1; }, EventWait::limitMs));
        QCOMPARE(fixture.parts.events.filter(QStringLiteral("Данные успешно отправлены")).size(), 1);
        // The stored answer as its text; an address keeps the whole record the pick gave.
        const QString stored = storedText(fixture, 5, 1, kind.componentId);
        QVERIFY2(storedAsExpected(kind, stored), qPrintable(stored));
        const QJsonValue sent = SendPage::answerIn(body, kind.componentId);
        QVERIFY(!sent.isUndefined());
        QCOMPARE(SendPage::answerIn(fixture.queueBody(), kind.componentId), sent);
    }

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void everyKindHasARow()
    {
        QSet<int> covered;
        for (const PendingKind &kind : pendingKinds())
            covered.insert(kind.kind);
        for (const StoredAtOnce &kind : kindsStoredAtOnce()) {
            QVERIFY2(!covered.contains(kind.kind), "a kind is listed twice");
            covered.insert(kind.kind);
        }
        for (int kind = ComponentType::ListSingleChoice; kind < ComponentType::Unknown; ++kind)
            QVERIFY2(covered.contains(kind), qPrintable(QStringLiteral("component kind %1 has no row").arg(kind)));

        // Every view model the page's factory builds, by the answer it holds: a kind added there needs its row.
        SendPage::Fixture fixture(shownValues());
        QSet<int> built;
        for (const PendingKind &kind : pendingKinds()) {
            BaseComponentViewModel *field = fixture.shown(kind.componentId);
            QVERIFY2(field, kind.name);
            built.insert(field->componentType());
        }
        for (const StoredAtOnce &kind : kindsStoredAtOnce())
            built.insert(kind.answer);
        for (int answer = Answer::Audio; answer <= Answer::ChainManager; ++answer) {
            if (fixture.components.factory().hasMaker(answer))
                QVERIFY2(built.contains(answer), qPrintable(QStringLiteral("the factory's kind %1 has no row").arg(answer)));
        }
    }

    void theScreensSendStoresWhatTheFieldShows_data()
    {
        QTest::addColumn<int>("row");
        for (int row = 0; row < pendingKinds().size(); ++row)
            QTest::newRow(pendingKinds().at(row).name) << row;
    }

    void theScreensSendStoresWhatTheFieldShows()
    {
        QFETCH(int, row);
        const PendingKind &kind = pendingKinds().at(row);
        // A date and time is stored in UTC.
        const TimeZoneGuard zone("UTC");
        SendPage::Fixture fixture(shownValues());
        QPointer<BaseComponentViewModel> field = fixture.shown(kind.componentId);
        QVERIFY(field);
        const QString storedBefore = storedText(fixture, 5, 1, kind.componentId);
        QVERIFY(kind.act(fixture, field));
        QVERIFY(field);
        QVERIFY(field->hasUnstoredValue());
        // The page changed the field only: nothing is stored yet.
        QCOMPARE(storedText(fixture, 5, 1, kind.componentId), storedBefore);
        const int before = fixture.bodies().size();
        QSignalSpy succeeded(&fixture.model, &TaskProgressViewModel::sendAnswersIsSuccess);
        fixture.model.sendAnswers();

        if (!kind.stored) {
            // The field's rule refused it: the page names the field, nothing goes, and nothing waits for the queue.
            const QStringList told = fixture.parts.events.filter(QStringLiteral("Ответы не отправлены"));
            QCOMPARE(told.size(), 1);
            QVERIFY2(told.first().contains(QStringLiteral("«component %1»").arg(kind.componentId)), qPrintable(told.first()));
            QCOMPARE(storedText(fixture, 5, 1, kind.componentId), storedBefore);
            QCOMPARE(fixture.bodies().size(), before);
            QVERIFY(fixture.storage()->getExecutionsReadyToSend().isEmpty());
            QVERIFY(field && field->hasUnstoredValue());
            return;
        }
        verifySentAsStored(fixture, kind, before, succeeded);
        QVERIFY(!field || !field->hasUnstoredValue());
    }

    void aValueBroughtBackToTheStoredOneIsNoneToStore_data()
    {
        QTest::addColumn<int>("row");
        for (int row = 0; row < pendingKinds().size(); ++row) {
            const PendingKind &kind = pendingKinds().at(row);
            QVERIFY2(kindsBroughtBack().contains(kind.componentId) != kindsNotBroughtBack().contains(kind.componentId),
                     kind.name);
            if (kindsBroughtBack().contains(kind.componentId))
                QTest::newRow(kind.name) << row;
        }
    }

    /**
     * A field changed and brought back, without a save, to what it showed from storage holds no value of the
     * inspector's: nothing waits, the page's roads store nothing of it, and the Send sends what storage holds.
     */
    void aValueBroughtBackToTheStoredOneIsNoneToStore()
    {
        QFETCH(int, row);
        const PendingKind &kind = pendingKinds().at(row);
        const TimeZoneGuard zone("UTC");
        SendPage::Fixture fixture(shownValues());
        QPointer<BaseComponentViewModel> field = fixture.shown(kind.componentId);
        QVERIFY(field);
        const QString storedBefore = storedText(fixture, 5, 1, kind.componentId);
        const QVariant before = field->property("answerLiveData");
        QVERIFY(!field->hasUnstoredValue());
        QVERIFY(kind.act(fixture, field));
        QVERIFY(field && field->hasUnstoredValue());
        if (kindsBroughtBack().value(kind.componentId) == Back::PropertyAgain)
            QVERIFY(field->setProperty("answerLiveData", before));
        else
            QVERIFY(kind.act(fixture, field));
        QVERIFY(field);
        QCOMPARE(field->property("answerLiveData"), before);
        QVERIFY(!field->hasUnstoredValue());
        QVERIFY(!fixture.components.showsUnstoredValue());
        QCOMPARE(fixture.components.storeShownValues(), QStringList());

        // The Send goes with what storage holds, and names no field.
        const int requests = fixture.bodies().size();
        QSignalSpy succeeded(&fixture.model, &TaskProgressViewModel::sendAnswersIsSuccess);
        fixture.model.sendAnswers();
        QVERIFY2(!fixture.nextBody(requests).isEmpty(), qPrintable(wordsOf(fixture).join(QLatin1String(" | "))));
        QVERIFY(QTest::qWaitFor([&] { return succeeded.count() == 1; }, EventWait::limitMs));
        QCOMPARE(fixture.parts.events.filter(QStringLiteral("не отправлены")), QStringList());
        QCOMPARE(storedText(fixture, 5, 1, kind.componentId), storedBefore);
    }

    void everyRoadOutStoresOrKeepsWhatTheFieldShows_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("out");
        for (const auto &road : roadsOut()) {
            for (int row = 0; row < pendingKinds().size(); ++row)
                QTest::addRow("%s: %s", road.second, pendingKinds().at(row).name) << row << int(road.first);
        }
    }

    /**
     * The field of every kind shows a value no save stored, and a road leaves the page. The roads that only keep
     * (another task opened without the back, a condition hiding the field) keep it with its field; those that store
     * first (the back, a sign-out, the program's end) store it as the field's save would, or keep what its rule
     * refuses. Nothing is lost, no word names the disk, the next opening shows it (waiting where it was kept), and
     * the Send then sends it, or stops naming the field where the task can never take it.
     */
    void everyRoadOutStoresOrKeepsWhatTheFieldShows()
    {
        QFETCH(int, row);
        QFETCH(int, out);
        const PendingKind &kind = pendingKinds().at(row);
        const Out road = Out(out);
        const TimeZoneGuard zone("UTC");
        ReserveData reserve = shownValues();
        reserve.components << ExecutionFixture::component(HiderId, ComponentType::InputString, 1, 101, 22);
        reserve.componentConditions << ComponentConditionData(
            1, 5, kind.componentId,
            QStringLiteral(R"({"operator":"!=","operand":{"type":"answer","value":{"find_by":{"question_component_id":%1}}},)"
                           R"("other_operand":{"type":"value","value":"скрыть"}})")
                .arg(int(HiderId)),
            QString(), QStringLiteral("visible"), QString(), QString(), QString(), QString());
        SendPage::Fixture fixture(reserve);
        // Another task of the inspector's, and the page's closing of its fields as the program wires it.
        QVERIFY(fixture.storage()->saveReserveData(ExecutionFixture::twoChains(6)));
        TaskItem other;
        other.executionId = 6;
        other.type = QStringLiteral("my");
        other.taskSource = QStringLiteral("OUR_TASKS");
        QVERIFY(fixture.tasks->saveTask(other));
        fixture.model.setFieldsClose([&fixture](bool store) { return fixture.components.closeFields(store); });
        QObject::connect(fixture.settings()->session(), &SignInSession::renewed, &fixture.components,
                         [&fixture] { fixture.components.endSession(); });

        QPointer<BaseComponentViewModel> field = fixture.shown(kind.componentId);
        QVERIFY(field);
        const QString storedBefore = storedText(fixture, 5, 1, kind.componentId);
        QVERIFY(kind.act(fixture, field));
        QVERIFY(field && field->hasUnstoredValue());
        const QJsonValue shown = shownIn(field, kind);
        const QString header = field->componentHeader();
        QCOMPARE(storedText(fixture, 5, 1, kind.componentId), storedBefore);

        switch (road) {
        case Out::OtherTaskOpened:
            fixture.model.loadDataAndBuildChains(6, QStringLiteral("my"));
            fixture.showChain(0);
            QCOMPARE(fixture.shown(HiderId), nullptr);
            break;
        case Out::HidingCondition:
            fixture.typeAndSave(fixture.shown(HiderId), QStringLiteral("скрыть"));
            QVERIFY(!fixture.shown(kind.componentId));
            break;
        case Out::Back:
            fixture.model.leaveExecution();
            break;
        case Out::SignOut:
            fixture.settings()->session()->renew();
            QCOMPARE(fixture.components.componentModelsCount(), 0);
            fixture.settings()->session()->renew();
            break;
        case Out::EndThenStart:
            QVERIFY(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit"));
            fixture.components.clearComponentViewModels();
            break;
        }
        const bool kept = road == Out::OtherTaskOpened || road == Out::HidingCondition || !kind.stored;
        const QString named = QStringLiteral("«%1»").arg(header);
        // No word names a write that did not fail.
        for (const QString &word : wordsOf(fixture))
            QVERIFY2(!word.contains(QStringLiteral("свободное место")) && !word.contains(QStringLiteral("ни оставить")),
                     qPrintable(word));
        const UnsentExecutions::WaitingWork waiting = UnsentExecutions::waitingOf(5);
        if (kept) {
            // Kept with its field: the answer it replaced stays stored, and the task waits for the inspector, named
            // by the field, unless the field is hidden, where it holds nothing.
            QCOMPARE(storedText(fixture, 5, 1, kind.componentId), storedBefore);
            if (road == Out::HidingCondition) {
                QVERIFY(waiting.waiting != UnsentExecutions::Waiting::ForInspector);
            } else {
                QCOMPARE(waiting.waiting, UnsentExecutions::Waiting::ForInspector);
                QVERIFY2(UnsentExecutions::waitingText(waiting).contains(named),
                         qPrintable(UnsentExecutions::waitingText(waiting)));
            }
        } else {
            const QString stored = storedText(fixture, 5, 1, kind.componentId);
            QVERIFY2(storedAsExpected(kind, stored), qPrintable(stored));
            QVERIFY(waiting.waiting != UnsentExecutions::Waiting::ForInspector);
        }

        // The next opening shows it, waiting where it was kept.
        if (road == Out::HidingCondition)
            fixture.typeAndSave(fixture.shown(HiderId), QStringLiteral("показать"));
        else
            fixture.reopen();
        field = fixture.shown(kind.componentId);
        QVERIFY(field);
        // Stored, a date and time shows in the form storage gives it.
        const bool storedForm = !kept && shownIn(field, kind) == QJsonValue(QString::fromUtf8(kind.stored));
        QVERIFY2(shownIn(field, kind) == shown || storedForm,
                 qPrintable(QStringLiteral("%1 shown again as %2")
                                .arg(QString::fromUtf8(QJsonDocument(QJsonArray{shown}).toJson(QJsonDocument::Compact)),
                                     QString::fromUtf8(QJsonDocument(QJsonArray{shownIn(field, kind)})
                                                           .toJson(QJsonDocument::Compact)))));
        QCOMPARE(field->hasUnstoredValue(), kept);
        if (kind.componentId == UinId)
            QCOMPARE(field->showErrorLiveData(), GeneratorUinComponentViewModel::noPrefixText());

        const int before = fixture.bodies().size();
        QSignalSpy succeeded(&fixture.model, &TaskProgressViewModel::sendAnswersIsSuccess);
        fixture.model.sendAnswers();
        if (!kind.stored) {
            // The task can never take it: the Send stops naming the field, and nothing goes.
            const QStringList told = fixture.parts.events.filter(QStringLiteral("Ответы не отправлены"));
            QVERIFY2(told.size() == 1 && told.first().contains(named), qPrintable(wordsOf(fixture).join(" | ")));
            QCOMPARE(fixture.bodies().size(), before);
            QCOMPARE(storedText(fixture, 5, 1, kind.componentId), storedBefore);
            QVERIFY(field && field->hasUnstoredValue());
            return;
        }
        verifySentAsStored(fixture, kind, before, succeeded);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(UnsentExecutions::waitingOf(5).waiting, UnsentExecutions::Waiting::Nothing);
    }

    void anActivitysSendStoresWhatTheFieldShows_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("shown");
        QTest::addColumn<QString>("stored");
        QTest::newRow("a confirmation ticked") << QStringLiteral("confirm") << QStringLiteral("answerLiveData")
                                               << QVariant(true) << QStringLiteral("1");
        QTest::newRow("a code typed") << QStringLiteral("qr_code") << QStringLiteral("answerLiveData")
                                      << QVariant(QStringLiteral("QR-7")) << QStringLiteral("QR-7");
        QTest::newRow("a date typed") << QStringLiteral("date") << QStringLiteral("answerLiveData")
                                      << QVariant(QStringLiteral("05.03.2024")) << QStringLiteral("2024-03-05");
        QTest::newRow("a time typed") << QStringLiteral("time") << QStringLiteral("answerLiveData")
                                      << QVariant(QStringLiteral("9:05")) << QStringLiteral("9:05");
    }

    void anActivitysSendStoresWhatTheFieldShows()
    {
        QFETCH(QString, type);
        QFETCH(QString, property);
        QFETCH(QVariant, shown);
        QFETCH(QString, stored);
        SendPage::Fixture fixture(ChainManagerFixture::managerContent());
        // A form of activity step "t1" whose one question holds the field (60) beside a text (61).
        const boost::optional<ServerVaskReserveData> reply = ActivityStep::reply(
            fixture, QStringLiteral("document"), QStringLiteral("t1@@form"), [&type](QJsonObject &json) {
                const QJsonArray fields{
                    QJsonObject{{"id", 60}, {"type", type}, {"position", 1}, {"header", "Поле"}},
                    QJsonObject{{"id", 61}, {"type", "text"}, {"position", 2}, {"header", "Примечание"}}};
                const QJsonObject question{
                    {"id", 20}, {"title", "Сведения"}, {"position", 1}, {"question_components", fields}};
                json.insert(QStringLiteral("question_chains"),
                            QJsonArray{QJsonObject{{"id", 50}, {"name", "Заявитель"}, {"stage_id", 2},
                                                   {"position", 1}, {"questions", QJsonArray{question}}}});
                for (const char *key : {"selected_chains", "read_only_answers", "prefilled_components",
                                        "project_component_params", "selected_component_params"})
                    json.remove(QLatin1String(key));
            });
        QVERIFY(reply);
        const int executionId = ActivityStep::storeAndOpen(fixture, fixture.model, *reply);
        fixture.showChain(0);
        TestHttpServer::Reply accepted;
        accepted.body = R"({"appeal_id":"ap"})";
        fixture.server().setReply(QStringLiteral("PUT"), ActivityStep::kStepPath, accepted);
        QPointer<BaseComponentViewModel> field = fixture.shown(60);
        QVERIFY(field);
        const QString storedBefore = storedText(fixture, executionId, 50, 60);
        QVERIFY(field->setProperty(qPrintable(property), shown));
        QVERIFY(field->hasUnstoredValue());
        QCOMPARE(storedText(fixture, executionId, 50, 60), storedBefore);

        const int before = fixture.bodies(ActivityStep::kStepPath).size();
        QSignalSpy succeeded(&fixture.model, &TaskProgressViewModel::sendAnswersIsSuccess);
        fixture.model.sendSeparateVaskTaskAnswers(executionId, reply->guid, false, reply->standardEntityId);
        const QJsonObject body = fixture.nextBody(before, ActivityStep::kStepPath);
        QVERIFY(QTest::qWaitFor([&] { return succeeded.count() == 1; }, EventWait::limitMs));
        QCOMPARE(storedText(fixture, executionId, 50, 60), stored);
        const QJsonValue sent = SendPage::answerIn(body, 60);
        QVERIFY(!sent.isUndefined());
        QCOMPARE(SendPage::answerIn(fixture.queueBody(executionId, ActivityStep::kStepPath), 60), sent);
    }
};

TELVARION_TEST(ShownValueSendTest)

#include "ShownValueSendTest.moc"
