/*
 * Walks one table of component kinds and checks each conversion between the server word, the
 * server number, the database name, the database number and the upload type. kindRows() starts
 * from the server word, crosses to the database kind and comes back to the word, so both
 * directions are tied to the same row. The remaining slots cover input outside the table:
 * unmatched text reads as kind 0, and numbers without an entry give empty texts. Changing a number
 * in either numbering breaks its row here.
 */
#include "TestRegistry.h"

#include "model/kinds/ComponentType.h"
#include "model/kinds/ServerComponentType.h"

#include <QJsonValue>
#include <QTest>

/** The three numberings of component kinds must stay as the server and the stored data know them. */
class ComponentKindsTest : public QObject
{
    Q_OBJECT

private slots:
    void kindRows_data()
    {
        QTest::addColumn<QString>("serverWord");
        QTest::addColumn<int>("serverKind");
        QTest::addColumn<QString>("databaseName");
        QTest::addColumn<int>("databaseKind");
        // The upload type cannot be derived by lower-casing the database name: PHOTO gives
        // "image", AUDIO gives "file" and DOCUMENT gives "document_file".
        QTest::addColumn<QString>("uploadType");

        // The full table of both numberings; -1 marks a kind without a database value.
        const struct
        {
            const char *word;
            int serverKind;
            const char *name;
            int databaseKind;
            const char *uploadType;
        } rows[] = {
            {"list", 1, "LIST_SINGLE_CHOICE", 1, "list_single_choice"},
            {"int", 2, "INPUT_INT", 2, "input_int"},
            {"float", 3, "INPUT_FLOAT", 3, "input_float"},
            {"text", 4, "INPUT_STRING", 4, "input_string"},
            {"check_box", 5, "LIST_MULTIPLE_CHOICE", 5, "list_multiple_choice"},
            {"geo", 6, "GEO", 6, "geo"},
            {"record_track", 7, "WRITE_TRACK", 7, "write_track"},
            {"track", 8, "TRACK", 8, "track"},
            {"gallery", 9, "PHOTO", 9, "image"},
            {"video", 10, "VIDEO", 10, "video"},
            {"date", 11, "DATE", 12, "date"},
            {"date_time", 12, "DATE_TIME", 13, "date_time"},
            {"time", 13, "TIME", 14, "time"},
            {"polygon", 14, "POLYGON", 15, "polygon"},
            {"chain_manager", 15, "CHAIN_MANAGER", 16, "chain_manager"},
            {"audio", 16, "AUDIO", 17, "file"},
            {"list_gallery", 17, "SINGLE_CHOICE_PHOTO", 18, "single_choice_photo"},
            {"check_box_gallery", 18, "MULTI_CHOICE_PHOTO", 19, "multi_choice_photo"},
            {"document", 19, "DOCUMENT", 11, "document_file"},
            {"qr_code", 20, "QR_CODE", 20, "qr_code"},
            {"paper_template", 21, "PAPER_TEMPLATES", 21, "paper_templates"},
            {"confirm", 22, "CONFIRM", 22, "confirm"},
            {"uin", 23, "UIN", 23, "uin"},
            {"external_list", 24, "EXTERNAL_LIST", 24, "external_list"},
            {"external_check_box", 25, "EXTERNAL_CHECK_BOX", 25, "external_check_box"},
            {"address", 26, "ADDRESS", 26, "address"},
            {"guid", 27, "GUID", -1, ""},
            {"UNKNOWN", 28, "UNKNOWN", 27, "unknown"},
        };
        // The two numberings agree for 1 to 10 and 20 to 26 but not between: DOCUMENT is 19 on the
        // server and 11 in the database, which moves server kinds 11 to 18 up by one, so "date" is
        // 11 there and 12 here. UNKNOWN is 28 against 27 because GUID takes a server number only.
        // A number must therefore be converted, never copied across.
        for (const auto &row : rows) {
            QTest::newRow(row.word) << QString::fromLatin1(row.word) << row.serverKind
                                    << QString::fromLatin1(row.name) << row.databaseKind
                                    << QString::fromLatin1(row.uploadType);
        }
    }

    void kindRows()
    {
        QFETCH(QString, serverWord);
        QFETCH(int, serverKind);
        QFETCH(QString, databaseName);
        QFETCH(int, databaseKind);
        QFETCH(QString, uploadType);

        const ServerComponentType server = ServerComponentType::fromString(serverWord);
        QCOMPARE(server.value(), serverKind);
        // The reverse lookup starts from the bare number, so a word and its number cannot drift
        // apart unnoticed.
        QCOMPARE(ServerComponentType(serverKind).toString(), serverWord);
        QCOMPARE(server.toVariant(), QVariant(serverWord));
        QCOMPARE(server.toTypeName(), databaseName);
        QCOMPARE(ServerComponentType::fromJson(QJsonValue(serverWord)), server);
        QCOMPARE(ServerComponentType::fromVariant(QVariant(serverWord)), server);

        if (databaseKind < 0) {
            // GUID has no database kind: its name reads back as none.
            QCOMPARE(server.toComponentType(), ComponentType());
            QCOMPARE(ComponentType::fromString(databaseName), ComponentType());
            // Ends this row only, before the -1 marker could be used as a kind number; the
            // server-side checks have already run.
            return;
        }
        QCOMPARE(server.toComponentType().value(), databaseKind);
        const ComponentType database(databaseKind);
        QCOMPARE(database.toString(), databaseName);
        QCOMPARE(database.toVariant(), QVariant(databaseName));
        QCOMPARE(ComponentType::fromString(databaseName), database);
        QCOMPARE(ComponentType::fromVariant(QVariant(databaseName)), database);
        // Closes the circle: "date" became server kind 11, then database kind 12, and must come
        // back as "date".
        QCOMPARE(database.toServerWord(), serverWord);
        QCOMPARE(database.toUploadType(), uploadType);
    }

    void wordsOutsideTheTableReadAsNone_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        // Matching is exact, with no trimming or change of case. "unknown" fails although
        // "UNKNOWN" is a server word, and neither a database name such as "PHOTO" nor an upload
        // type such as "paper_templates" is accepted in place of the word.
        QTest::newRow("capitalised word") << QStringLiteral("Gallery");
        QTest::newRow("lower-case unknown") << QStringLiteral("unknown");
        QTest::newRow("upper-case guid") << QStringLiteral("GUID");
        QTest::newRow("leading blank") << QStringLiteral(" list");
        QTest::newRow("database name") << QStringLiteral("PHOTO");
        QTest::newRow("plural template") << QStringLiteral("paper_templates");
    }

    void wordsOutsideTheTableReadAsNone()
    {
        QFETCH(QString, text);
        QCOMPARE(ServerComponentType::fromString(text).value(), 0);
        QVERIFY(!ServerComponentType::fromString(text).isValid());
    }

    void databaseNamesAreCaseSensitive()
    {
        QCOMPARE(ComponentType::fromString(QStringLiteral("photo")).value(), 0);
        QCOMPARE(ComponentType::fromString(QStringLiteral("PHOTO")).value(), 9);
        QCOMPARE(ComponentType::fromString(QString()).value(), 0);
        // Text that does not match gives kind 0, and its upload type is then an empty text, so a
        // misspelt name shows up as a blank.
        QCOMPARE(ComponentType::fromString(QStringLiteral("photo")).toUploadType(), QString());
    }

    void serverKindFromJsonNeedsAString()
    {
        // 9 is the server number of "gallery", yet a JSON number is not accepted as a kind; only
        // the word is.
        QCOMPARE(ServerComponentType::fromJson(QJsonValue(9)).value(), 0);
        QCOMPARE(ServerComponentType::fromJson(QJsonValue()).value(), 0);
        QCOMPARE(ServerComponentType::fromJson(QJsonValue(QJsonValue::Undefined)).value(), 0);
    }

    void valuesOutsideTheTables()
    {
        QCOMPARE(ServerComponentType().value(), 0);
        QVERIFY(!ServerComponentType().isValid());
        QCOMPARE(ServerComponentType().toString(), QString());
        QCOMPARE(ServerComponentType().toTypeName(), QString());
        QCOMPARE(ServerComponentType().toComponentType().value(), 0);

        const ServerComponentType beyond(29);
        // isValid() does not mean that the kind is in the table. 29 lies just past the last server
        // kind, 28, and counts as valid, while its texts are empty and its database kind is 0.
        QVERIFY(beyond.isValid());
        QCOMPARE(beyond.toString(), QString());
        QCOMPARE(beyond.toTypeName(), QString());
        QCOMPARE(beyond.toComponentType().value(), 0);

        QVERIFY(!ComponentType().isValid());
        // 28 is the server's UNKNOWN but lies one past the database's last kind, 27, so the same
        // number has no name here.
        QCOMPARE(ComponentType(28).toString(), QString());
        QCOMPARE(ComponentType(28).toServerWord(), QString());
        // Numbers below the table must be handled as well as those above it; -1 gives an empty
        // text.
        QCOMPARE(ComponentType(-1).toString(), QString());
        const ComponentType farBeyond(99);
        QVERIFY(farBeyond.isValid());
        QCOMPARE(farBeyond.toString(), QString());
        QCOMPARE(farBeyond.toUploadType(), QString());
        QCOMPARE(ComponentType(0).toVariant(), QVariant(QString()));
    }
};

TELVARION_TEST(ComponentKindsTest)
#include "ComponentKindsTest.moc"
