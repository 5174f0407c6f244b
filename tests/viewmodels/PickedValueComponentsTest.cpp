/*
 * Tests how dates, times, codes, confirmations and addresses travel from a component view model to
 * storage and back. The tests take a view model from the fixture's shown list, drive it mostly by
 * method and property name, and compare up to three places that can hold different values: the
 * text the view model shows, the answer inside its component item and the answer in storage.
 * Signal spies are created after the preparation steps, so their counts cover just the step being
 * checked. The address tests also set replies on the fixture's HTTP server; a reply has to be in
 * place before the search is called, and suggestions must have arrived before one can be chosen by
 * index.
 */
#include "ComponentFixture.h"
#include "EventWait.h"
#include "FakeDBusService.h"
#include "TestRegistry.h"
#include "TimeZoneGuard.h"

#include "engine/answers/text/DateAnswer.h"
#include "viewmodels/components/AddressComponentViewModel.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

// The same verdict serves the date and the date-and-time component, so both groups of tests
// compare against this one text.
const QString notADate = QStringLiteral("Значение должно быть датой");
const QString addressesPath = QStringLiteral("/api/v3/addresses/");
const QString addressPartsPath = QStringLiteral("/api/v3/addresses/components/");
// The order matters, because tests choose suggestions by index: 0 is Moscow, 1 is Kazan. The
// entries differ in shape as well: the first has no separate street field, the second has one.
const QByteArray twoAddresses = R"([{"full_address":"г Москва, ул Тверская, д 1","city":"г Москва"},)"
                                R"({"full_address":"г Казань, ул Баумана, д 2","city":"г Казань","street":"ул Баумана"}])";

} // namespace

/**
 * Question 101 of the progress fixture with one component of each picked kind: an address (31,
 * required), a date (32), a date and time (33), a time (34), a code (35) and a confirmation (36, required).
 */
struct PickedValueFixture : ComponentFixture
{
    // Unscoped, so an id converts to int by itself where a fixture method takes one. The data rows
    // cast with int() because QFETCH needs the exact column type.
    enum Id { AddressId = 31, DateId = 32, CalendarId = 33, TimeId = 34, QRCodeId = 35, ConfirmId = 36 };

    // Extends the shared progress content instead of replacing it, so the picked components follow
    // whatever components that content already holds.
    PickedValueFixture()
    {
        using namespace ExecutionFixture;
        ReserveData reserve = content();
        reserve.components << component(AddressId, ComponentType::Address, 1, 101, 6)
                           << component(DateId, ComponentType::Date, 1, 101, 7)
                           << component(CalendarId, ComponentType::DateTime, 1, 101, 8)
                           << component(TimeId, ComponentType::Time, 1, 101, 9)
                           << component(QRCodeId, ComponentType::QrCode, 1, 101, 10)
                           << component(ConfirmId, ComponentType::Confirm, 1, 101, 11);
        // Counted from the end because the number of components before these is not fixed here:
        // with six appended, size() - 6 is the address and last() the confirmation. Appending a
        // seventh component would move both marks to the wrong ones.
        reserve.components[reserve.components.size() - 6].isRequired = true;
        reserve.components.last().isRequired = true;
        // Comes after the required flags are set, so the list is built from the finished content.
        show(reserve);
    }

    /** A view model built anew from what storage holds for the component, as on the next visit. */
    std::unique_ptr<BaseComponentViewModel> rebuilt(int componentId)
    {
        // Goes through storage and not through the shown item, which shows that a saved answer can
        // be read back. The lookup result is dereferenced at once, so the id must belong to a
        // component that storage holds.
        return create(*storage()->getComponentItem(5, 1, 0, componentId));
    }

    /** Waits for the view model's next search reply. */
    static bool searched(QObject *address, const char *method, const QVariantList &arguments)
    {
        // The spy exists before the call, so the signal cannot slip by before listening starts.
        // The wait runs the event loop and gives false at the time limit. A refused or failed
        // search does not emit this signal, so use this helper just where a readable reply is
        // expected.
        QSignalSpy updated(address, SIGNAL(filterResultUpdated()));
        call(address, method, arguments);
        return updated.wait(EventWait::limitMs);
    }
};

// The tests share no state, since each one builds a fresh fixture, and they can run in any order
// or alone. Q_OBJECT in a .cpp file is why the generated .moc has to be included at the end.
class PickedValueComponentsTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before the other slots and runs none of them if it fails, so no fixture is
    // built without the private bus.
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    // Storage keeps dates as year-month-day and the picker wants day.month.year. Text that cannot
    // be read as a date gives the page an empty value, the same as no answer, and not the raw
    // text.
    void theStoredDateReachesThePageInThePickersForm_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("iso date") << QStringLiteral("2024-03-05") << QStringLiteral("05.03.2024");
        QTest::newRow("unreadable") << QStringLiteral("5 марта") << QString();
        QTest::newRow("empty") << QString() << QString();
    }

    void theStoredDateReachesThePageInThePickersForm()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        PickedValueFixture fixture;
        // A copy of the shown item gets the stored text put straight into its answer. This allows
        // values such as the unreadable one, which a pick would refuse to store.
        ComponentItem item = fixture.shown(PickedValueFixture::DateId)->componentItem();
        item.answer = QSharedPointer<Answer>(new DateAnswer(stored, item.validation));
        const std::unique_ptr<BaseComponentViewModel> date = fixture.create(item);
        QCOMPARE(date->objectName(), QStringLiteral("DateComponentViewModel"));
        QCOMPARE(date->property("answerLiveData").toString(), shown);
    }

    // Follows one date component through a good pick, a failed check, an empty pick and a clear.
    // Storage must change at the first and the last step and stay as it was in between.
    void aPickedDateIsStoredOnlyOnceItChecksOut()
    {
        PickedValueFixture fixture;
        BaseComponentViewModel *date = fixture.shown(PickedValueFixture::DateId);
        call(date, "onDatePick", {QStringLiteral("05.03.2024")});
        QCOMPARE(fixture.stored(PickedValueFixture::DateId).stringAnswer, QStringLiteral("2024-03-05"));

        // February 2024 has 29 days, so the 31st fits the pattern but is no real date. The check
        // still puts the refused text into the item's answer, so the item and storage now
        // disagree: the item has 31.02.2024, storage still 2024-03-05.
        QVERIFY(!call(date, "validate", {QStringLiteral("31.02.2024")}).toBool());
        QCOMPARE(date->property("showErrorLiveData").toString(), notADate);
        QCOMPARE(date->componentItem().answer->stringAnswer(), QStringLiteral("31.02.2024"));

        QSignalSpy saved(date, &BaseComponentViewModel::saved);
        // An empty pick counts as an error and saves nothing, so it cannot be used to remove an
        // answer.
        call(date, "onDatePick", {QString()});
        QCOMPARE(date->property("showErrorLiveData").toString(), QStringLiteral("Пустое значение"));
        QCOMPARE(saved.count(), 0);
        QCOMPARE(fixture.stored(PickedValueFixture::DateId).stringAnswer, QStringLiteral("2024-03-05"));

        // Clearing is the way to store an empty date: it saves once and also takes away the error
        // left by the empty pick.
        call(date, "clearDate");
        QCOMPARE(saved.count(), 1);
        QCOMPARE(date->property("showErrorLiveData").toString(), QString());
        QCOMPARE(fixture.stored(PickedValueFixture::DateId).stringAnswer, QString());
    }

    // The bounds are handed on as text without being parsed or brought to one format. The test
    // uses an ISO time with an offset for one and a dotted date for the other, and both must come
    // back character for character.
    void theDateBoundsAreTheServersTexts()
    {
        PickedValueFixture fixture;
        BaseComponentViewModel *date = fixture.shown(PickedValueFixture::DateId);
        // Without date filters the bound is an empty text.
        QCOMPARE(call(date, "minDate").toString(), QString());
        ComponentItem item = date->componentItem();
        item.dateFilters = DateFilters::fromJson(QJsonDocument::fromJson(
            R"({"from_date":"2024-01-01T00:00:00+03:00","to_date":"31.12.2024"})").object());
        // Replaces the item on a live view model; the bounds asked for next must come from the new
        // item.
        date->setComponentItem(item);
        QCOMPARE(call(date, "minDate").toString(), QStringLiteral("2024-01-01T00:00:00+03:00"));
        QCOMPARE(call(date, "maxDate").toString(), QStringLiteral("31.12.2024"));
    }

    void anUnansweredDateAndTimeStartsAMinuteAhead()
    {
        // Read before the fixture is built, so the view model's own clock reading cannot be
        // earlier than this one.
        const QDateTime before = QDateTime::currentDateTime();
        PickedValueFixture fixture;
        const QString text = fixture.shown(PickedValueFixture::CalendarId)->property("answerLiveData").toString();
        // A single H reads hours without a leading zero, which is how the component writes them,
        // as in 9:05.
        const QDateTime start = QDateTime::fromString(text, QStringLiteral("dd.MM.yyyy H:mm"));
        QVERIFY2(start.isValid(), qPrintable(text));
        // Minutes only: a minute ahead of the clock, give or take the dropped seconds and the set-up time.
        const qint64 ahead = before.secsTo(start);
        // With the clock at 10:00:40, a minute ahead is 10:01:40, shown as 10:01, which is 20
        // seconds ahead. Dropped seconds can bring the difference down to about 0, and a slow
        // set-up can push it past 60, so the upper limit leaves a spare minute.
        QVERIFY2(ahead >= 0 && ahead <= 120, qPrintable(QString::number(ahead)));
    }

    void aDateAndTimeIsStoredInUtcAndShownInLocalTime()
    {
        // Declared before the fixture so that the view models are built in this zone, and
        // destroyed after it because locals go in reverse order.
        const TimeZoneGuard zone("Asia/Yekaterinburg");
        PickedValueFixture fixture;
        BaseComponentViewModel *calendar = fixture.shown(PickedValueFixture::CalendarId);
        QSignalSpy text(calendar, SIGNAL(answerLiveDataChanged()));
        call(calendar, "onDateAndTimePick", {QStringLiteral("01.01.2025"), QStringLiteral("1:30")});
        // Picking updates the text without announcing a change, so a listener to this signal hears
        // nothing.
        QCOMPARE(text.count(), 0);
        QCOMPARE(calendar->property("answerLiveData").toString(), QStringLiteral("01.01.2025 1:30"));
        // The zone is five hours ahead of UTC, so 1:30 on 1 January 2025 becomes 20:30 on 31
        // December 2024. The pick lies close to midnight so that the day, month and year all
        // change, and a conversion that shifted the hours alone would be caught.
        QCOMPARE(fixture.stored(PickedValueFixture::CalendarId).stringAnswer, QStringLiteral("2024-12-31T20:30:00Z"));

        // The way back: the stored UTC text is turned into local time and split into the two parts
        // the page's pickers take.
        const std::unique_ptr<BaseComponentViewModel> again = fixture.rebuilt(PickedValueFixture::CalendarId);
        QCOMPARE(again->property("date").toString(), QStringLiteral("01.01.2025"));
        QCOMPARE(again->property("time").toString(), QStringLiteral("1:30"));

        // Checking a pair only shows the verdict; the text and the stored answer stay.
        QVERIFY(!call(calendar, "validate", {QStringLiteral("31.12.2024"), QStringLiteral("25:70")}).toBool());
        QCOMPARE(calendar->property("showErrorLiveData").toString(), notADate);
        QCOMPARE(calendar->property("answerLiveData").toString(), QStringLiteral("01.01.2025 1:30"));
        // The item's answer holds the local text while storage holds UTC, so the two are not
        // interchangeable. Unlike the date component, a failed check here leaves the item's answer
        // as it was.
        QCOMPARE(calendar->componentItem().answer->stringAnswer(), QStringLiteral("01.01.2025 1:30"));
        QCOMPARE(fixture.stored(PickedValueFixture::CalendarId).stringAnswer, QStringLiteral("2024-12-31T20:30:00Z"));
    }

    void anUnreadablePickIsShownAndNotStored()
    {
        PickedValueFixture fixture;
        BaseComponentViewModel *calendar = fixture.shown(PickedValueFixture::CalendarId);
        call(calendar, "onDateAndTimePick", {QStringLiteral("05.03.2024"), QStringLiteral("9:05")});
        // Compared later with itself and not with a literal, because this test sets no time zone
        // and the UTC text depends on the machine's.
        const QString stored = fixture.stored(PickedValueFixture::CalendarId).stringAnswer;
        QVERIFY(!stored.isEmpty());
        QSignalSpy saved(calendar, &BaseComponentViewModel::saved);
        // The date part is fine and the time part is a word. One unreadable half makes the whole
        // pair unreadable, so the date property turns empty too, while storage keeps the earlier
        // pair.
        call(calendar, "onDateAndTimePick", {QStringLiteral("05.03.2024"), QStringLiteral("завтра")});
        QCOMPARE(calendar->property("showErrorLiveData").toString(), notADate);
        QCOMPARE(saved.count(), 0);
        QCOMPARE(calendar->property("date").toString(), QString());
        QCOMPARE(fixture.stored(PickedValueFixture::CalendarId).stringAnswer, stored);
        call(calendar, "clearDateAndTime");
        QCOMPARE(saved.count(), 1);
        QCOMPARE(fixture.stored(PickedValueFixture::CalendarId).stringAnswer, QString());
    }

    // Times are not checked at all, unlike dates: 25:99 is no time of day, yet it is stored and
    // comes back unchanged. Code that reads a stored time has to expect such text.
    void aTimeIsStoredAsPicked()
    {
        PickedValueFixture fixture;
        BaseComponentViewModel *time = fixture.shown(PickedValueFixture::TimeId);
        call(time, "onTimePick", {QStringLiteral("25:99")});
        QCOMPARE(fixture.stored(PickedValueFixture::TimeId).stringAnswer, QStringLiteral("25:99"));
        QCOMPARE(fixture.rebuilt(PickedValueFixture::TimeId)->property("answerLiveData").toString(),
                 QStringLiteral("25:99"));
        call(time, "clearTime");
        QCOMPARE(fixture.stored(PickedValueFixture::TimeId).stringAnswer, QString());
        QVERIFY(!time->property("isEditing").toBool());
    }

    // For a confirmation, an unset flag and a saved "no" are different states. Storage has no
    // number until the first save, then 0 for false and 1 for true.
    void aConfirmationStoresItsFlagOnlyOnSave()
    {
        PickedValueFixture fixture;
        BaseComponentViewModel *confirm = fixture.shown(PickedValueFixture::ConfirmId);
        QVERIFY(!confirm->property("answerLiveData").toBool());
        // The component is required and nothing has been saved yet, so the false it shows does not
        // count as an answer.
        QVERIFY(!confirm->isValid());

        // Saving without touching the flag stores 0, and that is enough to satisfy the required
        // mark.
        call(confirm, "save");
        QCOMPARE(fixture.stored(PickedValueFixture::ConfirmId).numericAnswer, boost::optional<double>(0));
        QVERIFY(confirm->isValid());

        QSignalSpy flag(confirm, SIGNAL(answerLiveDataChanged()));
        confirm->setProperty("answerLiveData", true);
        // Despite its name, this call leaves the stored 0 in place although the flag is already
        // true; the 1 arrives with save. The spy shows that setting the property announces nothing
        // either.
        call(confirm, "onlySaveToDb");
        QCOMPARE(flag.count(), 0);
        QCOMPARE(fixture.stored(PickedValueFixture::ConfirmId).numericAnswer, boost::optional<double>(0));
        call(confirm, "save");
        QCOMPARE(fixture.stored(PickedValueFixture::ConfirmId).numericAnswer, boost::optional<double>(1));
        QVERIFY(fixture.rebuilt(PickedValueFixture::ConfirmId)->property("answerLiveData").toBool());
    }

    // Blanks and an empty text take different paths: three spaces are refused and the stored code
    // stays, while an empty text is saved without a check, which removes the code and the error.
    void aCodeOfBlanksIsRefusedAndAnEmptyOneStoredUnchecked()
    {
        PickedValueFixture fixture;
        BaseComponentViewModel *code = fixture.shown(PickedValueFixture::QRCodeId);
        ComponentFixture::typeAndSave(code, QStringLiteral("QR-1"));
        QCOMPARE(fixture.stored(PickedValueFixture::QRCodeId).stringAnswer, QStringLiteral("QR-1"));

        QSignalSpy saved(code, &BaseComponentViewModel::saved);
        ComponentFixture::typeAndSave(code, QStringLiteral("   "));
        QCOMPARE(code->property("showErrorLiveData").toString(), QStringLiteral("Пустая строка"));
        QCOMPARE(saved.count(), 0);
        QCOMPARE(fixture.stored(PickedValueFixture::QRCodeId).stringAnswer, QStringLiteral("QR-1"));

        ComponentFixture::typeAndSave(code, QString());
        QCOMPARE(saved.count(), 1);
        QCOMPARE(code->property("showErrorLiveData").toString(), QString());
        QCOMPARE(fixture.stored(PickedValueFixture::QRCodeId).stringAnswer, QString());
    }

    // Each row says how to fill a component before it is cleared. An invalid QVariant in the
    // written column means that the method's arguments carry the value; the code and the
    // confirmation have the property set first and are then saved.
    void clearingEmptiesTheStoredAnswerAndAnnouncesOneSave_data()
    {
        QTest::addColumn<int>("componentId");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariantList>("arguments");
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<int>("textSignals");
        QTest::newRow("date") << int(PickedValueFixture::DateId) << QStringLiteral("onDatePick")
                              << QVariantList{QStringLiteral("05.03.2024")} << QVariant() << 1;
        QTest::newRow("date and time") << int(PickedValueFixture::CalendarId) << QStringLiteral("onDateAndTimePick")
                                       << QVariantList{QStringLiteral("05.03.2024"), QStringLiteral("9:05")}
                                       << QVariant() << 1;
        QTest::newRow("time") << int(PickedValueFixture::TimeId) << QStringLiteral("onTimePick")
                              << QVariantList{QStringLiteral("9:05")} << QVariant() << 1;
        QTest::newRow("code") << int(PickedValueFixture::QRCodeId) << QStringLiteral("save") << QVariantList()
                              << QVariant(QStringLiteral("QR-1")) << 1;
        QTest::newRow("confirmation") << int(PickedValueFixture::ConfirmId) << QStringLiteral("save") << QVariantList()
                                      << QVariant(true) << 1;
    }

    void clearingEmptiesTheStoredAnswerAndAnnouncesOneSave()
    {
        QFETCH(int, componentId);
        QFETCH(QString, method);
        QFETCH(QVariantList, arguments);
        QFETCH(QVariant, written);
        QFETCH(int, textSignals);
        PickedValueFixture fixture;
        BaseComponentViewModel *viewModel = fixture.shown(componentId);
        if (written.isValid())
            viewModel->setProperty("answerLiveData", written);
        // The temporary byte array lives until the end of this statement, so the pointer is valid
        // for the whole call.
        call(viewModel, method.toLatin1().constData(), arguments);
        const AnsweredComponentData answered = fixture.stored(componentId);
        // Makes sure there is something to clear, or the checks below would pass on a component
        // that was never filled. The confirmation stores a number and the others a text, so either
        // one will do.
        QVERIFY(!answered.stringAnswer.isEmpty() || answered.numericAnswer);

        QSignalSpy text(viewModel, SIGNAL(answerLiveDataChanged()));
        QSignalSpy saved(viewModel, &BaseComponentViewModel::saved);
        QVERIFY(viewModel->clearComponentItem());
        QCOMPARE(text.count(), textSignals);
        QCOMPARE(saved.count(), 1);
        QVERIFY(viewModel->componentItem().answer->isEmpty());
        const AnsweredComponentData cleared = fixture.stored(componentId);
        QCOMPARE(cleared.stringAnswer, QString());
        // No number at all, and not 0: for the confirmation a 0 would mean a saved "no" instead of
        // a missing answer.
        QCOMPARE(cleared.numericAnswer, boost::optional<double>());
    }

    // Clearing removes the chosen address but not the list of the last search, so another
    // suggestion can be chosen without asking the server again.
    void clearingTheAddressKeepsTheSuggestions()
    {
        PickedValueFixture fixture;
        fixture.server().setReply(QStringLiteral("GET"), addressesPath, 200, twoAddresses);
        BaseComponentViewModel *address = fixture.shown(PickedValueFixture::AddressId);
        QVERIFY(PickedValueFixture::searched(address, "searchBySearchFieldRequest", {QStringLiteral("ул")}));
        call(address, "setAnswer", {0});
        call(address, "save");
        QVERIFY(!fixture.stored(PickedValueFixture::AddressId).stringAnswer.isEmpty());

        QSignalSpy fullAddress(address, SIGNAL(answerLiveDataFullAddressChanged()));
        QSignalSpy saved(address, &BaseComponentViewModel::saved);
        call(address, "clearComponentItem");
        QCOMPARE(fullAddress.count(), 1);
        QCOMPARE(saved.count(), 1);
        QCOMPARE(address->property("answerLiveDataFullAddress").toString(), QString());
        QCOMPARE(call(address, "filterSearchResultSize").toInt(), 2);
        QCOMPARE(fixture.stored(PickedValueFixture::AddressId).stringAnswer, QString());
    }

    void anAddressSearchNeedsTwoCharacters()
    {
        PickedValueFixture fixture;
        // Both paths would answer, so a search that was wrongly sent shows up as a request and as
        // an update signal.
        fixture.server().setReply(QStringLiteral("GET"), addressesPath, 200, "[]");
        fixture.server().setReply(QStringLiteral("GET"), addressPartsPath, 200, "[]");
        BaseComponentViewModel *address = fixture.shown(PickedValueFixture::AddressId);
        QCOMPARE(address->objectName(), QStringLiteral("AddressComponentViewModel"));
        QSignalSpy updated(address, SIGNAL(filterResultUpdated()));
        // One Cyrillic letter is one QString character but two bytes in UTF-8, so this also shows
        // that the limit counts characters and not bytes.
        call(address, "searchBySearchFieldRequest", {QStringLiteral("М")});
        call(address, "searchByComponentsRequest", {QStringLiteral("city"), QStringLiteral("К")});
        // Something that must not happen cannot be waited for, so the event loop runs for a fixed
        // time in which a request could reach the local server.
        QTest::qWait(100);
        QCOMPARE(fixture.server().requestCount(), 0);
        QCOMPARE(updated.count(), 0);

        QVERIFY(PickedValueFixture::searched(address, "searchBySearchFieldRequest", {QStringLiteral("Мо")}));
        TestHttpServer::Request request = fixture.server().lastRequest();
        QCOMPARE(request.method, QStringLiteral("GET"));
        QCOMPARE(request.path, addressesPath);
        QCOMPARE(request.queryItems, (QList<QPair<QString, QString>>{{QStringLiteral("search"), QStringLiteral("Мо")}}));

        // An empty array is a reply too: the page hears of it.
        QVERIFY(PickedValueFixture::searched(address, "searchByComponentsRequest",
                                             {QStringLiteral("city"), QStringLiteral("Ка")}));
        request = fixture.server().lastRequest();
        QCOMPARE(request.path, addressPartsPath);
        // The count together with the two lookups fixes the exact set of query items and leaves
        // their order open.
        QCOMPARE(request.queryItems.size(), 2);
        QVERIFY(request.queryItems.contains({QStringLiteral("search"), QStringLiteral("Ка")}));
        QVERIFY(request.queryItems.contains({QStringLiteral("part"), QStringLiteral("city")}));
        QCOMPARE(call(address, "filterSearchResultSize").toInt(), 0);
    }

    void aChosenSuggestionIsStoredWithItsJson()
    {
        PickedValueFixture fixture;
        fixture.server().setReply(QStringLiteral("GET"), addressesPath, 200, twoAddresses);
        BaseComponentViewModel *address = fixture.shown(PickedValueFixture::AddressId);
        QVERIFY(PickedValueFixture::searched(address, "searchBySearchFieldRequest", {QStringLiteral("ул")}));
        QCOMPARE(call(address, "filterSearchResultSize").toInt(), 2);
        QCOMPARE(call(address, "filterSearchResultAtFullName", {1}).toString(),
                 QStringLiteral("г Казань, ул Баумана, д 2"));

        // Recording the order needs pointers to the class's own signals, so the base pointer is
        // cast; the cast gives null if the fixture built some other type.
        auto *typed = qobject_cast<AddressComponentViewModel *>(address);
        QVERIFY(typed);
        SignalOrder order;
        order.record(typed, &AddressComponentViewModel::answerLiveDataFullAddressChanged,
                     QStringLiteral("full address"));
        order.record(typed, &AddressComponentViewModel::answerLiveDataChanged, QStringLiteral("record"));
        call(address, "setAnswer", {1});
        // The full address is announced before the record, so a listener to the second signal can
        // already read the new text.
        QCOMPARE(order.names, (QStringList{QStringLiteral("full address"), QStringLiteral("record")}));
        QCOMPARE(address->property("answerLiveDataFullAddress").toString(), QStringLiteral("г Казань, ул Баумана, д 2"));

        // The page's own edit of the shown text is not what is stored.
        address->setProperty("answerLiveDataFullAddress", QStringLiteral("набрано вручную"));
        call(address, "save");
        // The expected text goes through the same parse and compact write instead of being cut
        // from the reply. QJsonObject sorts its keys, so city comes before full_address here
        // although the server sent them the other way round.
        const QJsonObject second = QJsonDocument::fromJson(twoAddresses).array().at(1).toObject();
        const QString storedJson = fixture.stored(PickedValueFixture::AddressId).stringAnswer;
        QCOMPARE(storedJson, QString::fromUtf8(QJsonDocument(second).toJson(QJsonDocument::Compact)));
        // The shown address is taken from the stored JSON, so the text typed by hand is gone on
        // the next visit.
        QCOMPARE(fixture.rebuilt(PickedValueFixture::AddressId)->property("answerLiveDataFullAddress").toString(),
                 QStringLiteral("г Казань, ул Баумана, д 2"));
    }

    void aFailedSearchShowsTheServersTextAndKeepsTheSuggestions()
    {
        PickedValueFixture fixture;
        fixture.server().setReply(QStringLiteral("GET"), addressesPath, 200, twoAddresses);
        BaseComponentViewModel *address = fixture.shown(PickedValueFixture::AddressId);
        QVERIFY(PickedValueFixture::searched(address, "searchBySearchFieldRequest", {QStringLiteral("ул")}));
        // Replaces the earlier reply for the same path, so the first search succeeds and the next
        // one fails.
        fixture.server().setReply(QStringLiteral("GET"), addressesPath, 500,
                                  R"({"message":"Сервис адресов недоступен"})");
        QSignalSpy updated(address, SIGNAL(filterResultUpdated()));
        call(address, "searchBySearchFieldRequest", {QStringLiteral("ул Л")});
        // Waits for the message and not for the update signal, which a failed search does not
        // send. Once the message is there the reply has been handled, so the checks below are not
        // too early.
        TRY_COMPARE(fixture.messages, QStringList{QStringLiteral("2: Сервис адресов недоступен")});
        QCOMPARE(updated.count(), 0);
        QCOMPARE(call(address, "filterSearchResultSize").toInt(), 2);
    }

    // The comparison is exact and case counts, so a capital letter is enough to lose the manual
    // mode, and any value other than the exact word reads as not manual.
    void theAddressSettingsAreReadExactly_data()
    {
        QTest::addColumn<QString>("fillType");
        QTest::addColumn<bool>("manual");
        QTest::newRow("manual") << QStringLiteral("manual") << true;
        QTest::newRow("other case") << QStringLiteral("Manual") << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("other value") << QStringLiteral("auto") << false;
    }

    void theAddressSettingsAreReadExactly()
    {
        QFETCH(QString, fillType);
        QFETCH(bool, manual);
        PickedValueFixture fixture;
        ComponentItem item = fixture.shown(PickedValueFixture::AddressId)->componentItem();
        // Two address parts are listed. The structure and flat fields become available, while
        // "building" does not open the house field.
        item.addressParams = AddressParams({QStringLiteral("building"), QStringLiteral("apartment")}, true, fillType);
        const std::unique_ptr<BaseComponentViewModel> address = fixture.create(item);
        QCOMPARE(call(address.get(), "fillTypeManual").toBool(), manual);
        QVERIFY(call(address.get(), "structureFieldAvailable").toBool());
        QVERIFY(call(address.get(), "flatFieldAvailable").toBool());
        QVERIFY(!call(address.get(), "houseFieldAvailable").toBool());
        QVERIFY(call(address.get(), "searchByComponents").toBool());
    }

    void aSuggestionOutsideTheListChangesNothing()
    {
        PickedValueFixture fixture;
        fixture.server().setReply(QStringLiteral("GET"), addressesPath, 200, twoAddresses);
        BaseComponentViewModel *address = fixture.shown(PickedValueFixture::AddressId);
        QVERIFY(PickedValueFixture::searched(address, "searchBySearchFieldRequest", {QStringLiteral("ул")}));
        // A valid choice comes first, so there is an address that a bad index could wrongly
        // replace or empty.
        call(address, "setAnswer", {0});
        QSignalSpy chosen(address, SIGNAL(answerLiveDataChanged()));
        // The list has two entries, at 0 and 1. The indexes try a value far past the end, the
        // first one past it and a negative one; each must give an empty name and no signal.
        for (int index : {5, 2, -1}) {
            call(address, "setAnswer", {index});
            QCOMPARE(call(address, "filterSearchResultAtFullName", {index}).toString(), QString());
        }
        QCOMPARE(chosen.count(), 0);
        QCOMPARE(address->property("answerLiveDataFullAddress").toString(), QStringLiteral("г Москва, ул Тверская, д 1"));
    }

    void aReplyAfterTheListDeletedTheViewModelChangesNothing()
    {
        PickedValueFixture fixture;
        TestHttpServer::Reply late;
        late.body = twoAddresses;
        // Both replies are held until the list's view models are gone.
        late.held = true;
        fixture.server().setReply(QStringLiteral("GET"), addressesPath, late);
        // The second search gets a failure, so both the success path and the error path meet a
        // view model that is gone.
        TestHttpServer::Reply lateFailure;
        lateFailure.status = 500;
        lateFailure.body = R"({"message":"Сервис адресов недоступен"})";
        lateFailure.held = true;
        fixture.server().setReply(QStringLiteral("GET"), addressPartsPath, lateFailure);

        // QPointer turns null when the object is destroyed, which lets the test see the deletion
        // without touching a dangling pointer.
        QPointer<BaseComponentViewModel> address = fixture.shown(PickedValueFixture::AddressId);
        call(address, "searchBySearchFieldRequest", {QStringLiteral("ул")});
        call(address, "searchByComponentsRequest", {QStringLiteral("city"), QStringLiteral("Ка")});
        // Both requests must be at the server before the list is replaced, otherwise no reply
        // would be left to arrive late.
        TRY_COMPARE(fixture.server().requestCount(), 2);
        // The other chain's question replaces the list's view models.
        fixture.showChain(1);
        // Waits instead of checking at once, since the deletion may need a turn of the event loop.
        TRY_VERIFY(address.isNull());
        fixture.server().releaseHeld();
        // Gives the released replies time to arrive. The test passes if nothing crashes and the
        // failure's text does not reach the page's messages.
        QTest::qWait(800);
        QCOMPARE(fixture.messages, QStringList());
    }

    void aRequiredAddressWithNothingChosenIsInvalid()
    {
        PickedValueFixture fixture;
        fixture.server().setReply(QStringLiteral("GET"), addressesPath, 200, twoAddresses);
        BaseComponentViewModel *address = fixture.shown(PickedValueFixture::AddressId);
        BaseComponentViewModel *confirm = fixture.shown(PickedValueFixture::ConfirmId);
        // Even an untouched confirmation counts as given once saved, which leaves the address as
        // the one required component that can be reported as invalid.
        call(confirm, "save");
        QVERIFY(!address->isValid());
        const int addressRow = fixture.shownIds().indexOf(PickedValueFixture::AddressId);
        QCOMPARE(fixture.components.computeInvalidComponentIndex(), addressRow);
        // Not given is not wrong: the saved answers hold nothing invalid.
        QCOMPARE(fixture.components.invalidSavedComponentIndex(), -1);

        // Saving with nothing chosen stores the empty address unchecked; it stays unanswered.
        call(address, "save");
        QCOMPARE(address->property("showErrorLiveData").toString(), QString());
        // Looked up again after the save, so the check runs on the view model the list shows now.
        address = fixture.shown(PickedValueFixture::AddressId);
        QVERIFY(!address->isValid());
        QCOMPARE(fixture.components.computeInvalidComponentIndex(), addressRow);

        // The same component becomes valid once a suggestion is chosen and saved, and the list
        // then reports -1, its value for nothing invalid.
        QVERIFY(PickedValueFixture::searched(address, "searchBySearchFieldRequest", {QStringLiteral("ул")}));
        call(address, "setAnswer", {0});
        call(address, "save");
        QVERIFY(fixture.shown(PickedValueFixture::AddressId)->isValid());
        QCOMPARE(fixture.components.computeInvalidComponentIndex(), -1);
    }

};

TELVARION_TEST(PickedValueComponentsTest)

#include "PickedValueComponentsTest.moc"
