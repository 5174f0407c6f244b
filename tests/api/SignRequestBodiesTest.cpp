/*
 * Pins the JSON bodies of two signing requests: the one that asks signers to sign documents and
 * the one that looks up a person's account. Request objects are built through their constructors,
 * turned into a QVariantMap and mostly compared as exact text. QVariantMap sorts its keys, so the
 * expected texts list them alphabetically whatever order the code inserts them in. The main rule
 * under test is which empty values are written and which make their key disappear.
 */
#include "TestRegistry.h"

#include "JsonBodyText.h"
#include "api/signing/ServerActorEsiaOidRequest.h"
#include "api/signing/ServerSignDocumentsRequest.h"

#include <QTest>

class SignRequestBodiesTest : public QObject
{
    Q_OBJECT

private slots:
    void defaultRequestWritesEveryKey()
    {
        // Unset values are still written: the component id as -1, the lists as empty arrays and
        // the texts as empty strings.
        QCOMPARE(bodyText(ServerSignDocumentsRequest().toVariantMap()),
                 QByteArray(R"({"description":"","document_file_ids":[],"execution_id":"",)"
                            R"("question_component_id":-1,"signers":[]})"));
    }

    void signersAndFilesKeepTheirOrder()
    {
        // The ids 5, 3, 5 must come out unsorted and with the duplicate kept. The second signer
        // has no account, so its object lacks the esia_oid key while the first one has it.
        const ServerSignDocumentsRequest request(
            QStringLiteral("125"), 40,
            {SignRequestDocumentEntry(QStringLiteral("1001"), QStringLiteral("simple"), QStringLiteral("111")),
             SignRequestDocumentEntry(QString(), QStringLiteral("qualified"), QStringLiteral("222"))},
            {5, 3, 5}, QStringLiteral("please sign"));
        QCOMPARE(bodyText(request.toVariantMap()),
                 QByteArray(R"({"description":"please sign","document_file_ids":[5,3,5],"execution_id":"125",)"
                            R"("question_component_id":40,"signers":[)"
                            R"({"esia_oid":"1001","sign_type":"simple","snils":"111"},)"
                            R"({"sign_type":"qualified","snils":"222"}]})"));
    }

    void signerWritesAccountOnlyWhenReal_data()
    {
        QTest::addColumn<QString>("esiaOid");
        QTest::addColumn<QString>("snils");
        QTest::addColumn<QByteArray>("expected");

        // An empty account and the exact text "0" both mean there is no account, and the key is
        // left out.
        QTest::newRow("empty") << QString() << QStringLiteral("1") << QByteArray(R"({"sign_type":"s","snils":"1"})");
        QTest::newRow("zero") << QStringLiteral("0") << QStringLiteral("1")
                              << QByteArray(R"({"sign_type":"s","snils":"1"})");
        // The account is compared as text, not as a number: "-1", "00" and " 0" all differ from
        // "0" and are written unchanged, including the leading space.
        QTest::newRow("minus one") << QStringLiteral("-1") << QStringLiteral("1")
                                   << QByteArray(R"({"esia_oid":"-1","sign_type":"s","snils":"1"})");
        QTest::newRow("double zero") << QStringLiteral("00") << QStringLiteral("1")
                                     << QByteArray(R"({"esia_oid":"00","sign_type":"s","snils":"1"})");
        QTest::newRow("zero with a space") << QStringLiteral(" 0") << QStringLiteral("1")
                                           << QByteArray(R"({"esia_oid":" 0","sign_type":"s","snils":"1"})");
        // The rule for the account does not extend to snils, which is written even when empty.
        QTest::newRow("empty snils kept") << QStringLiteral("7") << QString()
                                          << QByteArray(R"({"esia_oid":"7","sign_type":"s","snils":""})");
    }

    void signerWritesAccountOnlyWhenReal()
    {
        QFETCH(QString, esiaOid);
        QFETCH(QString, snils);
        // QTEST takes the "expected" column of the current row itself, so that column needs no
        // QFETCH.
        QTEST(bodyText(SignRequestDocumentEntry(esiaOid, QStringLiteral("s"), snils).toVariantMap()), "expected");
    }

    void lookupWithoutContactsWritesSevenKeys()
    {
        // The last four arguments are the contacts; left empty, their keys vanish. The middle name
        // is empty too, but its key stays, with an empty string.
        const ServerActorEsiaOidRequest request(QStringLiteral("9"), QStringLiteral("Ivanov"), QStringLiteral("Ivan"),
                                                QString(), QStringLiteral("4500"), QStringLiteral("123456"),
                                                QStringLiteral("01.02.2003"), QString(), QString(), QString(),
                                                QString());
        QCOMPARE(bodyText(request.toVariantMap()),
                 QByteArray(R"({"envelope":{"doc_issue_date":"01.02.2003","doc_number":"123456",)"
                            R"("doc_series":"4500","execution_id":"9","first_name":"Ivan","last_name":"Ivanov",)"
                            R"("middle_name":""}})"));
    }

    void lookupWritesGivenContactsUnchanged()
    {
        // The contacts carry dashes, spaces and a capital letter on purpose: nothing may be
        // trimmed or normalized. The issue date is passed through as well, here as 2003-02-01 and
        // in the test above as 01.02.2003.
        const ServerActorEsiaOidRequest request(QStringLiteral("9"), QStringLiteral("l"), QStringLiteral("f"),
                                                QStringLiteral("m"), QStringLiteral("s"), QStringLiteral("n"),
                                                QStringLiteral("2003-02-01"), QStringLiteral("123-456-789 00"),
                                                QStringLiteral("7707083893"), QStringLiteral("+7 900"),
                                                QStringLiteral(" A@b.ru "));
        const QVariantMap body = request.toVariantMap();
        // The fields must sit under a single outer key, with nothing beside it.
        QCOMPARE(body.keys(), QStringList{QStringLiteral("envelope")});
        const QVariantMap envelope = body.value(QStringLiteral("envelope")).toMap();
        // Eleven is the seven keys that are written without contacts plus snils, inn, mobile and
        // email.
        QCOMPARE(envelope.size(), 11);
        QCOMPARE(envelope.value(QStringLiteral("email")).toString(), QStringLiteral(" A@b.ru "));
        QCOMPARE(envelope.value(QStringLiteral("mobile")).toString(), QStringLiteral("+7 900"));
        QCOMPARE(envelope.value(QStringLiteral("snils")).toString(), QStringLiteral("123-456-789 00"));
        QCOMPARE(envelope.value(QStringLiteral("inn")).toString(), QStringLiteral("7707083893"));
        QCOMPARE(envelope.value(QStringLiteral("doc_issue_date")).toString(), QStringLiteral("2003-02-01"));
    }
};

TELVARION_TEST(SignRequestBodiesTest)
#include "SignRequestBodiesTest.moc"
