/*
 * Rebuilds DocumentFileSettings from PrintFormsParams, which holds the lists as JSON text, and
 * checks both usable and unusable text. The first slot goes from JSON to params to settings; the
 * second builds the params directly.
 */
#include "TestRegistry.h"

#include "MessageCatcher.h"
#include "model/params/blocks/DocumentFileSettings.h"

#include <QJsonDocument>
#include <QTest>

/** The document settings parsed back from the texts the stored parameters keep. */
class DocumentFileSettingsTest : public QObject
{
    Q_OBJECT

private slots:
    void parsesTheStoredTexts()
    {
        const PrintFormsParams params = PrintFormsParams::fromJson(QJsonDocument::fromJson(R"({
            "formats": ["pdf", 5, "docx"],
            "print_forms": [{"id": "f-1", "title": "Акт"}, {"id": 2, "title": "Протокол"}, "x"],
            "with_print_form": true})").object());
        // Wrong elements keep their place: the format 5 becomes an empty text, the numeric id 2 is
        // emptied while its title stays, and "x" becomes a default item.
        QCOMPARE(DocumentFileSettings::fromParams(params),
                 DocumentFileSettings({QStringLiteral("pdf"), QString(), QStringLiteral("docx")},
                                      {PrintFormItem(QStringLiteral("f-1"), QStringLiteral("Акт")),
                                       PrintFormItem(QString(), QStringLiteral("Протокол")), PrintFormItem()},
                                      true));
    }

    void textsThatAreNotArraysGiveEmptyLists()
    {
        // The catcher must exist before fromParams runs, since the "Wrong JSON" message is logged
        // during that call. The text pdf without quotes is not valid JSON.
        MessageCatcher catcher;
        const DocumentFileSettings settings =
            DocumentFileSettings::fromParams(PrintFormsParams(QStringLiteral("pdf"), QString(), false));
        QVERIFY(settings.formats.isEmpty());
        QVERIFY(settings.printForms.isEmpty());
        QVERIFY(catcher.contains(QStringLiteral("Wrong JSON")));
    }
};

TELVARION_TEST(DocumentFileSettingsTest)
#include "DocumentFileSettingsTest.moc"
