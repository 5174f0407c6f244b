/*
 * Drives the signers dialog view model against a scripted HTTP server and real signer storage,
 * checking what a user would see, what is stored and which requests go out. A test binds the
 * dialog to an execution or a journal appeal, fills its two lists (the chosen signers and the
 * candidates to pick from), then reads them back by index through meta-calls. Replies arrive
 * asynchronously, so tests wait on signals or poll for the outcome. Several tests rebind the
 * dialog while a reply is still due, to pin down which document the late answer belongs to.
 */
#include "EventWait.h"
#include "FakeDBusService.h"
#include "MetaCall.h"
#include "SignersFixture.h"
#include "TestRegistry.h"

#include <QSignalSpy>
#include <QTest>

using MetaCall::invoke;

namespace {

// A POST here starts an account look-up and answers with an envelope id; the result is fetched
// later from envelopePath with that id.
const QString findPath = QStringLiteral("/api/v1/actor/smev_converts/findEsia/envelopes");
const QString signersPath = QStringLiteral("/api/v1/actor/sign_requests/signers");

// The id is the one the look-up reply gave, and it is kept with the stored signer: a signer stored
// with request 15 is polled at ".../envelopes/15".
QString envelopePath(int id)
{
    return QStringLiteral("/api/v1/actor/smev_converts/envelopes/%1").arg(id);
}

/** Enters "Смирнов Сергей Петрович" with passport 4510 123456 by hand. */
void enterPerson(QObject *eds)
{
    // The data is identical on each call, and the duplicate check relies on this: a second call
    // for the same document must be refused by its passport.
    invoke(eds, "addSigner",
           {"Смирнов", "Сергей", "Петрович", "4510", "123456", "01.02.2010", "123-456-789 01", "7700", "+7900",
            "s@example.org"});
}

} // namespace

// QtTest runs each private slot as a test, and a slot with a "_data" twin once per row of that
// table. The tests build their own SignersFixture, so signers, replies and messages do not carry
// over from one test or row to the next.
class EDSViewModelTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this once before the tests, so the private bus is in place before the first
    // fixture is built. If it fails, none of the tests run.
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    // Three stored signers cover the three search states: 0 is confirmed, 2 is still being checked
    // and 3 was not found. The chosen list takes only the confirmed one beside the user, while the
    // candidate list takes them all.
    void chosenListHoldsTheUserAndConfirmedSigners()
    {
        SignersFixture fixture;
        fixture.storeSigner(1111, 222222, 500, QStringLiteral("Петров Пётр Петрович"), 0, 9);
        // Search status 2 with request id 15 makes this signer the one to be polled, at envelope
        // 15.
        fixture.storeSigner(4510, 111111, -1, QStringLiteral("Сидоров Олег Ильич"), 2, 15, true);
        fixture.storeSigner(4510, 333333, -1, QStringLiteral("Кузнецов Илья Ильич"), 3, 16, true);
        fixture.server().setReply(QStringLiteral("GET"), envelopePath(15), 404,
                                  R"({"message":"Пользователь не найден"})");
        fixture.eds.setForComponent(5, QString(), {});
        // Created after the binding, so the count of 1 below belongs to updateItems alone.
        QSignalSpy elements(&fixture.eds, &EDSViewModel::elementsChanged);

        invoke(&fixture.eds, "updateItems");
        QCOMPARE(elements.count(), 1);
        // The user at index 0 plus the confirmed signer at index 1. The signers with status 2 and
        // 3 are left out.
        QCOMPARE(invoke(&fixture.eds, "getSignersListSize").toInt(), 2);
        QCOMPARE(invoke(&fixture.eds, "getSignerName", {0}).toString(), QStringLiteral("Иванов Иван Иванович"));
        QVERIFY(invoke(&fixture.eds, "getSignerIsSelected", {0}).toBool());
        QCOMPARE(invoke(&fixture.eds, "getSignType", {0}).toString(), QStringLiteral("УКЭП Казначейства"));
        // The user has a single signature type; a person entered by hand is offered three, as a
        // later test shows.
        QCOMPARE(invoke(&fixture.eds, "getSignTypesSize", {0}).toInt(), 1);
        QCOMPARE(invoke(&fixture.eds, "getSignerName", {1}).toString(), QStringLiteral("Петров Пётр Петрович"));
        QCOMPARE(invoke(&fixture.eds, "getSignerStatus", {1}).toString(), QStringLiteral("Подтвержден"));
        QCOMPARE(fixture.eds.property("checkedItemsSize").toInt(), 2);

        QSignalSpy rebuilt(&fixture.eds, &EDSViewModel::signSignersChanged);
        // An empty organisation number means stored signers only. The list is rebuilt within the
        // call, so the signal is counted at once rather than waited for, and no request goes to
        // signersPath.
        invoke(&fixture.eds, "getSignRequestSigners", {QString()});
        QCOMPARE(rebuilt.count(), 1);
        // The user and the three stored signers, whatever their search state.
        QCOMPARE(invoke(&fixture.eds, "getSignSignersListSize").toInt(), 4);
        QVERIFY(fixture.requests(QStringLiteral("GET"), signersPath).isEmpty());

        QSignalSpy changed(&fixture.eds, &EDSViewModel::signSignersElementsChanged);
        invoke(&fixture.eds, "updateSignersFindStatuses");
        // QSignalSpy::wait sees only emissions that come after it starts, which suits a change
        // that follows a server reply.
        QVERIFY(changed.wait(EventWait::limitMs));
        QCOMPARE(fixture.requests(QStringLiteral("GET"), envelopePath(15)).size(), 1);
        // Candidate 2 and stored signer 1 are the same person: the candidate list puts the user
        // first, so its indexes run one ahead of the stored ones. The 404 turns status 2 into 3,
        // both on screen and in storage.
        QCOMPARE(invoke(&fixture.eds, "getSignSignerState", {2}).toString(),
                 QStringLiteral("Подписант не найден в ЕСИА"));
        QCOMPARE(fixture.signing.getSignersByExecution(5, QString()).at(1).searchStatus, 3);
        QCOMPARE(fixture.messages(), QStringList{QStringLiteral("INFO: Пользователь не найден")});

        // The check is closed: polling again asks nothing.
        invoke(&fixture.eds, "updateSignersFindStatuses");
        // An absent request cannot be waited for, so the test leaves time for a wrong one to reach
        // the server before it counts again.
        QTest::qWait(100);
        QCOMPARE(fixture.requests(QStringLiteral("GET"), envelopePath(15)).size(), 1);
    }

    void onlyTheSelectedSignersAreHandedOver()
    {
        SignersFixture fixture;
        fixture.storeSigner(1111, 222222, 500, QStringLiteral("Петров Пётр Петрович"), 0, 9);
        QList<DocumentSignerItem> handedOver;
        // The callback given at binding is what the sign button calls. It writes into a local of
        // this test, so the button must be pressed while that local is alive.
        fixture.eds.setForComponent(5, QString(), [&](const QList<DocumentSignerItem> &signers) {
            handedOver = signers;
        });
        invoke(&fixture.eds, "updateItems");
        QSignalSpy selection(&fixture.eds, &EDSViewModel::selectionChanged);

        // Index 0 is the user, selected by default, so this call deselects it and leaves one of
        // two checked.
        invoke(&fixture.eds, "onSignerSelected", {0});
        QCOMPARE(selection.count(), 1);
        QVERIFY(!invoke(&fixture.eds, "getSignerIsSelected", {0}).toBool());
        QCOMPARE(fixture.eds.property("checkedItemsSize").toInt(), 1);
        invoke(&fixture.eds, "onSignButtonPressed");
        // The deselected user is left out, so the stored signer moves to position 0 of what is
        // handed over.
        QCOMPARE(handedOver.size(), 1);
        QCOMPARE(handedOver.at(0).fullName, QStringLiteral("Петров Пётр Петрович"));

        // Choosing among the candidates is not the dialog's selection.
        invoke(&fixture.eds, "getSignRequestSigners", {QString()});
        invoke(&fixture.eds, "onSignSignerSelected", {1});
        QVERIFY(!invoke(&fixture.eds, "getSignSignerIsSelected", {1}).toBool());
        // Still the one emission from deselecting the user: a choice among the candidates neither
        // signals selectionChanged nor alters the checked count.
        QCOMPARE(selection.count(), 1);
        QCOMPARE(fixture.eds.property("checkedItemsSize").toInt(), 1);

        // Unbound, sign does nothing.
        handedOver.clear();
        // Reset drops the callback. The list was cleared just before, so signers left from the
        // first press cannot hide a second hand-over.
        invoke(&fixture.eds, "reset");
        invoke(&fixture.eds, "onSignButtonPressed");
        QVERIFY(handedOver.isEmpty());
    }

    // Two ways a check can end without a verdict. A 200 with a null result means the account is
    // not there yet and is not an error, so nothing is told; a 500 is told, with the server's
    // reason in brackets.
    void aCheckThatDoesNotEndStaysOpen_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("messages");

        QTest::newRow("no account yet") << 200 << QByteArray(R"({"result":null})") << QStringList();
        QTest::newRow("check failed") << 500 << QByteArray(R"({"message":"Сервис недоступен"})")
                                      << QStringList{QStringLiteral(
                                             "ERROR: Ошибка поиска подписанта в ЕСИА, повторите попытку (Сервис "
                                             "недоступен)")};
    }

    // Unlike a 404, which closes the check with status 3, these replies must leave the signer at
    // status 2 so that the next poll asks again.
    void aCheckThatDoesNotEndStaysOpen()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, messages);
        SignersFixture fixture;
        fixture.storeSigner(4510, 111111, -1, QStringLiteral("Сидоров Олег Ильич"), 2, 15, true);
        fixture.server().setReply(QStringLiteral("GET"), envelopePath(15), status, reply);
        fixture.eds.setForComponent(5, QString(), {});
        invoke(&fixture.eds, "getSignRequestSigners", {QString()});

        invoke(&fixture.eds, "updateSignersFindStatuses");
        TRY_COMPARE(fixture.requests(QStringLiteral("GET"), envelopePath(15)).size(), 1);
        // For the row without messages this holds at once, even before the reply is handled; the
        // short wait that follows gives a late message or state change time to appear.
        TRY_COMPARE(fixture.messages(), messages);
        QTest::qWait(50);
        QCOMPARE(invoke(&fixture.eds, "getSignSignerState", {1}).toString(),
                 QStringLiteral("Идет проверка наличия в ЕСИА"));
        QCOMPARE(fixture.signing.getSignersByExecution(5, QString()).at(0).searchStatus, 2);
        invoke(&fixture.eds, "updateSignersFindStatuses");
        // The second request is the proof that the check stayed open: a closed one would leave the
        // count at 1.
        TRY_COMPARE(fixture.requests(QStringLiteral("GET"), envelopePath(15)).size(), 2);
    }

    void organisationSignersThatFailToLoadAreTold_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<QString>("reason");
        const QString unavailable = QStringLiteral("Сервис недоступен");
        // Both refusals carry the same body, so the same reason is expected whether the status is
        // 500 or 422.
        QTest::newRow("server error") << 500 << 0 << unavailable;
        QTest::newRow("refused request") << 422 << 0 << unavailable;
        // The reason is the transport's own: only its presence is checked.
        QTest::newRow("time-out") << 200 << 1500 << QString();
        // The status is 200, but the body is an object where a list is expected, so it must count
        // as a failure and not as an empty organisation.
        QTest::newRow("unusable reply") << 200 << 0 << QStringLiteral("Сервер не вернул список");
    }

    /** The list shows the stored signers still, and the user is told the organisation's did not come. */
    void organisationSignersThatFailToLoadAreTold()
    {
        QFETCH(int, status);
        QFETCH(int, delayMs);
        QFETCH(QString, reason);
        SignersFixture fixture;
        // Only the time-out row ends its request early: a busy machine may answer the others later than that.
        if (delayMs > 0)
            fixture.client.transport.manager.setReplyTimeoutMs(200);
        TestHttpServer::Reply reply;
        reply.status = status;
        // Only the "unusable reply" row, with status 200 and no delay, gets the object without a
        // list. The time-out row also has status 200, but its client gives up after 200 ms, long
        // before the 1500 ms reply, so its body does not matter.
        reply.body = status == 200 && delayMs == 0 ? QByteArray(R"({"id":31})")
                                                  : QByteArray(R"({"message":"Сервис недоступен"})");
        reply.delayMs = delayMs;
        fixture.server().setReply(QStringLiteral("GET"), signersPath, reply);
        fixture.eds.setForComponent(5, QString(), {});
        QSignalSpy rebuilt(&fixture.eds, &EDSViewModel::signSignersChanged);
        invoke(&fixture.eds, "getSignRequestSigners", {"1027700132195"});
        // The list is rebuilt on failure too; a dialog waiting for this signal would otherwise
        // never show the signers it already has.
        QVERIFY(rebuilt.wait(EventWait::limitMs));
        // Only the user, as this fixture stores no signers.
        QCOMPARE(invoke(&fixture.eds, "getSignSignersListSize").toInt(), 1);
        const QStringList shown = fixture.messages();
        QCOMPARE(shown.size(), 1);
        // The time-out row has an empty reason, which any text contains, so that row is held to
        // the prefix alone.
        QVERIFY2(shown.first().startsWith(QStringLiteral("ERROR: Не удалось загрузить подписантов организации: "))
                     && shown.first().contains(reason),
                 qPrintable(shown.first()));
        // A failed request must end its busy state just as a successful one does.
        QVERIFY(fixture.busyBalanced());
    }

    // Follows one person through the whole path: look-up sent, stored as pending, confirmed by
    // polling, picked from the candidates, given a signature type and handed over. The order
    // matters, since a candidate cannot be picked before the check confirms it.
    void aPersonEnteredByHandIsLookedUpThenChosen()
    {
        SignersFixture fixture;
        fixture.server().setReply(QStringLiteral("POST"), findPath, 200, R"({"id":21})");
        fixture.server().setReply(QStringLiteral("GET"), envelopePath(21), 200, R"({"result":{"oid":"700"}})");
        QList<DocumentSignerItem> handedOver;
        fixture.eds.setForComponent(5, QString(), [&](const QList<DocumentSignerItem> &signers) {
            handedOver = signers;
        });
        invoke(&fixture.eds, "updateItems");
        invoke(&fixture.eds, "getSignRequestSigners", {QString()});

        // One spy serves two waits: the first for the look-up reply, which adds the person, the
        // second for the poll that confirms them.
        QSignalSpy changed(&fixture.eds, &EDSViewModel::signSignersElementsChanged);
        enterPerson(&fixture.eds);
        QVERIFY(changed.wait(EventWait::limitMs));
        const QJsonObject sent = TaskCardFixture::bodyOf(fixture.requests(QStringLiteral("POST"), findPath).first())
                                     .value(QStringLiteral("envelope"))
                                     .toObject();
        // The execution number goes out as the string "5", in the same field that carries the
        // appeal id when the dialog is bound to a journal.
        QCOMPARE(sent.value(QStringLiteral("execution_id")).toString(), QStringLiteral("5"));
        QCOMPARE(invoke(&fixture.eds, "getSignSignerName", {1}).toString(),
                 QStringLiteral("Смирнов Сергей Петрович"));
        QCOMPARE(invoke(&fixture.eds, "getSignSignerState", {1}).toString(),
                 QStringLiteral("Идет проверка наличия в ЕСИА"));
        // Not confirmed yet: cannot be chosen.
        invoke(&fixture.eds, "onSignSignerSelected", {1});
        QVERIFY(!invoke(&fixture.eds, "getSignSignerIsSelected", {1}).toBool());
        // The person is stored as soon as the look-up is accepted, before any confirmation, so the
        // pending check is in storage too.
        QCOMPARE(fixture.signing.getSignersByExecution(5, QString()).size(), 1);

        invoke(&fixture.eds, "updateSignersFindStatuses");
        QVERIFY(changed.wait(EventWait::limitMs));
        QCOMPARE(invoke(&fixture.eds, "getSignSignerState", {1}).toString(), QStringLiteral("Подтвержден"));
        // The reply gives the account id as the string "700"; it is stored as a number.
        QCOMPARE(fixture.signing.getSignersByExecution(5, QString()).at(0).esiaOid, 700);

        invoke(&fixture.eds, "onSignSignerSelected", {1});
        // Selecting only marks the candidate; this call moves the marked one into the chosen list,
        // which grows from 1 to 2.
        invoke(&fixture.eds, "addSignSigner");
        QCOMPARE(invoke(&fixture.eds, "getSignersListSize").toInt(), 2);
        QCOMPARE(invoke(&fixture.eds, "getSignTypesSize", {1}).toInt(), 3);
        QStringList names;
        for (int i = 0; i < 3; ++i)
            names << invoke(&fixture.eds, "getSignTypeName", {1, i}).toString();
        QCOMPARE(names, (QStringList{"УНЭП", "УКЭП Казначейства", "УКЭП"}));
        // The default is the last of the three types, index 2, not the first.
        QCOMPARE(invoke(&fixture.eds, "getSignType", {1}).toString(), QStringLiteral("УКЭП"));
        // Stored once, when it was entered.
        QCOMPARE(fixture.signing.getSignersByExecution(5, QString()).size(), 1);

        // The arguments are signer index, then type index: signer 1 gets type 0. The change is
        // written to storage at once, under an internal code rather than the displayed name.
        invoke(&fixture.eds, "onSignTypeChange", {1, 0});
        QCOMPARE(fixture.signing.getSignersByExecution(5, QString()).at(0).signType, QStringLiteral("sigContract"));

        // The same passport again: refused, nothing stored.
        fixture.server().setReply(QStringLiteral("POST"), findPath, 200, R"({"id":22})");
        enterPerson(&fixture.eds);
        TRY_VERIFY(fixture.messages().contains(QStringLiteral("INFO: Подписант с такими данными уже добавлен")));
        // The user and the person already there; the second entry adds no candidate and no stored
        // row, although the server stands ready with a new id, 22.
        QCOMPARE(invoke(&fixture.eds, "getSignSignersListSize").toInt(), 2);
        QCOMPARE(fixture.signing.getSignersByExecution(5, QString()).size(), 1);

        invoke(&fixture.eds, "onSignButtonPressed");
        QCOMPARE(handedOver.size(), 2);
        // Position 1 follows the chosen list, where the user comes first. The account id found by
        // the poll is handed over with the signer.
        QCOMPARE(handedOver.at(1).esiaOid, 700);
    }

    // Persons are merged by account id, but an empty id identifies nobody. Entries 31 and 32 both
    // have an empty one and must both stay, while 33 and 34 share "500" and become one, the first.
    void organisationPersonsWithoutIdentityAreAllListed()
    {
        SignersFixture fixture;
        fixture.server().setReply(QStringLiteral("GET"), signersPath, 200,
                                  R"([{"id":31,"label":"Орлов А. А.","esia_oid":""},
                                      {"id":32,"label":"Белов Б. Б.","esia_oid":""},
                                      {"id":33,"label":"Чернов В. В.","esia_oid":"500"},
                                      {"id":34,"label":"Чернов В. В., копия","esia_oid":"500"}])");
        fixture.eds.setForComponent(5, QString(), {});
        QSignalSpy rebuilt(&fixture.eds, &EDSViewModel::signSignersChanged);
        invoke(&fixture.eds, "getSignRequestSigners", {"1027700132195"});
        QVERIFY(rebuilt.wait(EventWait::limitMs));
        // The organisation number is sent as the "ogrn" query item.
        QCOMPARE(fixture.requests(QStringLiteral("GET"), signersPath).first().queryItems,
                 (QList<QPair<QString, QString>>{{"ogrn", "1027700132195"}}));
        QStringList names;
        QStringList states;
        // Starts at 1 to skip the user. Four entries came and one was merged away, so indexes 1 to
        // 3 remain.
        for (int i = 1; i < invoke(&fixture.eds, "getSignSignersListSize").toInt(); ++i) {
            names << invoke(&fixture.eds, "getSignSignerName", {i}).toString();
            states << invoke(&fixture.eds, "getSignSignerState", {i}).toString();
        }
        QCOMPARE(names, (QStringList{"Орлов А. А.", "Белов Б. Б.", "Чернов В. В."}));
        const QString noInfo = QStringLiteral("По данному аккаунту еще нет информации в ЕСИА");
        QCOMPARE(states, (QStringList{noInfo, noInfo, QStringLiteral("Подтвержден")}));
        QVERIFY(fixture.busyBalanced());

        // A server person is stored when chosen.
        invoke(&fixture.eds, "updateItems");
        // Candidate 3 is the confirmed one with account "500"; the two before it have no account
        // yet.
        invoke(&fixture.eds, "onSignSignerSelected", {3});
        invoke(&fixture.eds, "addSignSigner");
        QCOMPARE(invoke(&fixture.eds, "getSignerName", {1}).toString(), QStringLiteral("Чернов В. В."));
        QCOMPARE(fixture.signing.getSignersByExecution(5, QString()).size(), 1);
    }

    // The chosen list holds two signers, so -1 and 2 lie just outside it on either side. Readers
    // must give an empty value there and actions must change neither the lists, the storage nor
    // the signals.
    void indexesOutsideTheListsChangeNothing()
    {
        SignersFixture fixture;
        fixture.storeSigner(1111, 222222, 500, QStringLiteral("Петров Пётр Петрович"), 0, 9);
        fixture.eds.setForComponent(5, QString(), {});
        invoke(&fixture.eds, "updateItems");
        QSignalSpy elements(&fixture.eds, &EDSViewModel::elementsChanged);
        QSignalSpy selection(&fixture.eds, &EDSViewModel::selectionChanged);

        for (const int index : {-1, 2}) {
            invoke(&fixture.eds, "onRemoveSigner", {index});
            invoke(&fixture.eds, "onSignerSelected", {index});
            invoke(&fixture.eds, "onSignTypeChange", {index, 0});
            QCOMPARE(invoke(&fixture.eds, "getSignerName", {index}).toString(), QString());
            QCOMPARE(invoke(&fixture.eds, "getSignerStatus", {index}).toString(), QString());
            QCOMPARE(invoke(&fixture.eds, "getSignType", {index}).toString(), QString());
            QCOMPARE(invoke(&fixture.eds, "getSignTypesSize", {index}).toInt(), 0);
            QCOMPARE(invoke(&fixture.eds, "getSignTypeName", {index, 0}).toString(), QString());
            QVERIFY(!invoke(&fixture.eds, "getSignerIsSelected", {index}).toBool());
            QCOMPARE(invoke(&fixture.eds, "getSignSignerName", {index}).toString(), QString());
            QCOMPARE(invoke(&fixture.eds, "getSignSignerState", {index}).toString(), QString());
            QVERIFY(!invoke(&fixture.eds, "getSignSignerIsSelected", {index}).toBool());
        }
        // Here the signer index is valid and only the type index is out of range, so the second
        // bound is checked on its own.
        QCOMPARE(invoke(&fixture.eds, "getSignTypeName", {1, 7}).toString(), QString());
        // Neither count can be negative, so a sum of 0 means that neither signal was sent.
        QCOMPARE(elements.count() + selection.count(), 0);
        QCOMPARE(invoke(&fixture.eds, "getSignersListSize").toInt(), 2);
        QCOMPARE(fixture.signing.getSignersByExecution(5, QString()).size(), 1);

        // Inside the list the stored row goes too.
        invoke(&fixture.eds, "onRemoveSigner", {1});
        QCOMPARE(invoke(&fixture.eds, "getSignersListSize").toInt(), 1);
        QVERIFY(fixture.signing.getSignersByExecution(5, QString()).isEmpty());
        QCOMPARE(elements.count(), 1);
        // The removed signer was selected, so the selection changes along with the list, one
        // signal each.
        QCOMPARE(selection.count(), 1);
    }

    // A look-up belongs to the document that was bound when it was sent. The reply takes 300 ms,
    // so the dialog has moved to a journal by the time it arrives; the person must still be stored
    // for execution 5 and must not show up in the journal.
    void aLookUpAnsweredAfterRebindingStaysWithItsDocument()
    {
        SignersFixture fixture;
        TestHttpServer::Reply slow;
        slow.body = R"({"id":41})";
        slow.delayMs = 300;
        fixture.server().setReply(QStringLiteral("POST"), findPath, slow);
        fixture.eds.setForComponent(5, QString(), {});
        invoke(&fixture.eds, "getSignRequestSigners", {QString()});
        enterPerson(&fixture.eds);

        invoke(&fixture.eds, "reset");
        fixture.eds.setForJournal(QStringLiteral("A-1"), {});
        invoke(&fixture.eds, "updateItems");
        invoke(&fixture.eds, "getSignRequestSigners", {QString()});
        // Execution 5 has no signers until the late reply is handled, so reaching 1 marks that
        // moment. The wait after it lets any stray effect on the journal's dialog show itself.
        TRY_COMPARE(fixture.signing.getSignersByExecution(5, QString()).size(), 1);
        QTest::qWait(50);

        // Id 41 from the delayed reply is stored with the person, so the check can be continued
        // when execution 5 is opened again.
        QCOMPARE(fixture.signing.getSignersByExecution(5, QString()).at(0).searchRequestId, 41);
        QVERIFY(fixture.signing.getSignersByAppeal(QStringLiteral("A-1")).isEmpty());
        QCOMPARE(invoke(&fixture.eds, "getSignSignersListSize").toInt(), 1);
        QVERIFY(fixture.messages().isEmpty());
        invoke(&fixture.eds, "updateItems");
        QCOMPARE(invoke(&fixture.eds, "getSignersListSize").toInt(), 1);
    }

    void organisationSignersAnsweredAfterRebindingAreDropped_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");

        QTest::newRow("persons") << 200 << QByteArray(R"([{"id":31,"label":"Орлов А. А.","esia_oid":"500"}])");
        QTest::newRow("a failure, not told to the other document") << 500
                                                                   << QByteArray(R"({"message":"Сервис недоступен"})");
    }

    // Unlike a look-up, which is stored with its own document, a late organisation list has
    // nothing to save and is dropped, whether it brings persons or a failure.
    void organisationSignersAnsweredAfterRebindingAreDropped()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        SignersFixture fixture;
        TestHttpServer::Reply slow;
        slow.status = status;
        slow.body = reply;
        slow.delayMs = 300;
        fixture.server().setReply(QStringLiteral("GET"), signersPath, slow);
        fixture.eds.setForComponent(5, QString(), {});
        invoke(&fixture.eds, "getSignRequestSigners", {"1027700132195"});

        // The dialog is opened for a journal before the organisation's persons arrive.
        fixture.eds.setForJournal(QStringLiteral("A-1"), {});
        invoke(&fixture.eds, "updateItems");
        invoke(&fixture.eds, "getSignRequestSigners", {QString()});
        // The dropped reply leaves no trace in the lists, so the end of the busy state and of the
        // input block is the sign that it was handled. Both must end although the dialog was
        // rebound.
        TRY_VERIFY(fixture.busyBalanced() && !fixture.info.isBlockInput());
        // Opening the journal's list with an empty number sends no request of its own, so only the
        // one for execution 5 is counted.
        QCOMPARE(fixture.requests(QStringLiteral("GET"), signersPath).size(), 1);
        QTest::qWait(50);

        QCOMPARE(invoke(&fixture.eds, "getSignSignersListSize").toInt(), 1);
        // Index 1 is where a leaked person would stand. With only the user in the list, selecting
        // and adding it must store nothing for the journal.
        invoke(&fixture.eds, "onSignSignerSelected", {1});
        invoke(&fixture.eds, "addSignSigner");
        QVERIFY(fixture.signing.getSignersByAppeal(QStringLiteral("A-1")).isEmpty());
        QVERIFY(fixture.messages().isEmpty());
    }

    void aCheckAnsweredAfterRebindingIsStoredWithItsDocument_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("searchStatus");
        QTest::addColumn<int>("esiaOid");

        // An account found ends at status 0 with id 700; a missing one ends at status 3 and keeps
        // the id -1 it was stored with.
        QTest::newRow("found") << 200 << QByteArray(R"({"result":{"oid":"700"}})") << 0 << 700;
        QTest::newRow("no account") << 404 << QByteArray(R"({"message":"Пользователь не найден"})") << 3 << -1;
    }

    // The verdict of a check is written to the document it was asked for, even when the dialog now
    // shows another. Both outcomes are final, so neither leaves the check open.
    void aCheckAnsweredAfterRebindingIsStoredWithItsDocument()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(int, searchStatus);
        QFETCH(int, esiaOid);
        SignersFixture fixture;
        fixture.storeSigner(4510, 111111, -1, QStringLiteral("Сидоров Олег Ильич"), 2, 15, true);
        TestHttpServer::Reply slow;
        slow.status = status;
        slow.body = reply;
        slow.delayMs = 300;
        fixture.server().setReply(QStringLiteral("GET"), envelopePath(15), slow);
        fixture.eds.setForComponent(5, QString(), {});
        invoke(&fixture.eds, "getSignRequestSigners", {QString()});
        invoke(&fixture.eds, "updateSignersFindStatuses");

        invoke(&fixture.eds, "reset");
        fixture.eds.setForJournal(QStringLiteral("A-1"), {});
        // Created after the rebinding, so signals sent by reset or the binding itself are not
        // counted and any emission would come from the late reply.
        QSignalSpy changed(&fixture.eds, &EDSViewModel::signSignersElementsChanged);
        TRY_COMPARE(fixture.signing.getSignersByExecution(5, QString()).at(0).searchStatus, searchStatus);
        QCOMPARE(fixture.signing.getSignersByExecution(5, QString()).at(0).esiaOid, esiaOid);
        // The journal's dialog shows nothing of it, and the check is closed.
        QCOMPARE(changed.count(), 0);
        // For the 404 row this is a real difference: with its own document still bound, the same
        // reply tells the user that the account was not found.
        QVERIFY(fixture.messages().isEmpty());
        QVERIFY(fixture.signing.getSignersByAppeal(QStringLiteral("A-1")).isEmpty());
        invoke(&fixture.eds, "updateSignersFindStatuses");
        QTest::qWait(100);
        QCOMPARE(fixture.requests(QStringLiteral("GET"), envelopePath(15)).size(), 1);
    }

    // A look-up that fails at the start leaves nothing behind: with no envelope id there is no
    // check to continue, so the person is not stored and the user is asked to try again.
    void aFailedLookUpIsReported()
    {
        SignersFixture fixture;
        fixture.server().setReply(QStringLiteral("POST"), findPath, 500, R"({"message":"Сервис недоступен"})");
        fixture.eds.setForJournal(QStringLiteral("A-1"), {});
        enterPerson(&fixture.eds);
        TRY_COMPARE(fixture.messages(),
                    QStringList{QStringLiteral(
                        "ERROR: Ошибка запроса данных подписанта в ЕСИА, повторите попытку (Сервис недоступен)")});
        // For a journal the same field carries the appeal id "A-1" in place of an execution
        // number.
        QCOMPARE(TaskCardFixture::bodyOf(fixture.requests(QStringLiteral("POST"), findPath).first())
                     .value(QStringLiteral("envelope"))
                     .toObject()
                     .value(QStringLiteral("execution_id"))
                     .toString(),
                 QStringLiteral("A-1"));
        QVERIFY(fixture.signing.getSignersByAppeal(QStringLiteral("A-1")).isEmpty());
    }
};

TELVARION_TEST(EDSViewModelTest)
#include "EDSViewModelTest.moc"
