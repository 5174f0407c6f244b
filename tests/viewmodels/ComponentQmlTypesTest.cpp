/*
 * Checks how QML pages may use the component view models after registerComponentQmlTypes() has
 * run. The registration goes into the process-wide QML type registry, so one call before the tests
 * serves every engine built later. The QML tests each build an engine of their own and compile a
 * small inline page that imports "Components 1.0": a registered name must work as a property type,
 * an unregistered one must be an error, and creating an object must be refused. The last test asks
 * the meta type registry instead and needs no engine.
 */
#include "MessageCatcher.h"
#include "TestRegistry.h"

#include "model/content/answers/CheckInAnswer.h"
#include "model/content/attachments/AttachmentItem.h"
#include "model/content/entities/EntityValueItem.h"
#include "viewmodels/components/ComponentQmlTypes.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

#include <memory>

class ComponentQmlTypesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerComponentQmlTypes(); }

    void aPageDeclaresPropertiesOfEveryComponentTypeWithoutWarning()
    {
        // Stands before the engine, so that messages from compiling the page and from creating it
        // are both counted.
        MessageCatcher messages;
        QQmlEngine engine;
        QList<QQmlError> warnings;
        // Connected before the page is compiled: a warning emitted earlier would be missed and the
        // empty list would prove nothing.
        connect(&engine, &QQmlEngine::warnings, this,
                [&warnings](const QList<QQmlError> &list) { warnings.append(list); });
        QQmlComponent component(&engine);
        // The properties stay null, so no view model is needed; the page compiles only if the
        // engine can resolve each type name.
        component.setData("import QtQuick 2.0\n"
                          "import Components 1.0\n"
                          "Item {\n"
                          "    property BaseComponentViewModel base: null\n"
                          "    property CheckInComponentViewModel checkIn: null\n"
                          "    property AudioComponentViewModel audio: null\n"
                          "    property GalleryComponentViewModel gallery: null\n"
                          "    property VideoComponentViewModel video: null\n"
                          "    property FloatComponentViewModel decimal: null\n"
                          "    property IntComponentViewModel integer: null\n"
                          "    property StringComponentViewModel text: null\n"
                          "    property SingleChoiceViewModel single: null\n"
                          "    property MultiChoiceViewModel multi: null\n"
                          "    property SingleChoicePhotoViewModel singlePhoto: null\n"
                          "    property MultiChoicePhotoViewModel multiPhoto: null\n"
                          "    property ExternalListViewModel externalList: null\n"
                          "    property ExternalCheckBoxViewModel externalCheckBox: null\n"
                          "    property CalendarComponentViewModel dateAndTime: null\n"
                          "    property TimeComponentViewModel time: null\n"
                          "    property DateComponentViewModel date: null\n"
                          "    property QRCodeComponentViewModel code: null\n"
                          "    property DocumentComponentViewModel document: null\n"
                          "    property PaperTemplatesComponentViewModel paperTemplates: null\n"
                          "}\n",
                          QUrl(QStringLiteral("qrc:/ComponentPage.qml")));
        // create() gives null when the text did not compile, and the error string then names the
        // type that failed. The caller owns the created object; being declared last, the page is
        // destroyed before its component and engine.
        const std::unique_ptr<QObject> page(component.create());
        QVERIFY2(page, qPrintable(component.errorString()));
        QVERIFY(warnings.isEmpty());
        QCOMPARE(messages.count(QtWarningMsg), 0);
        QCOMPARE(messages.count(QtCriticalMsg), 0);
    }

    void unregisteredKindsAreReachedOnlyThroughTheList_data()
    {
        QTest::addColumn<QByteArray>("typeName");
        QTest::newRow("address") << QByteArray("AddressComponentViewModel");
        QTest::newRow("confirmation") << QByteArray("ConfirmComponentViewModel");
        // The intermediate bases are reached through the objects the list hands out.
        QTest::newRow("attachment base") << QByteArray("BaseAttachmentComponentViewModel");
        QTest::newRow("signed document base") << QByteArray("BaseEDSDocumentComponentViewModel");
    }

    void unregisteredKindsAreReachedOnlyThroughTheList()
    {
        QFETCH(QByteArray, typeName);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        // The row's name is the only part that varies, for example "property
        // AddressComponentViewModel model: null".
        component.setData("import QtQuick 2.0\nimport Components 1.0\nItem { property " + typeName + " model: null }\n",
                          QUrl(QStringLiteral("qrc:/Unregistered.qml")));
        // Property types are resolved while the text is compiled, so the error is there without a
        // call of create().
        QVERIFY(component.isError());
    }

    void creatingAComponentFromQmlFailsWithTheReason()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import Components 1.0\nStringComponentViewModel {}\n",
                          QUrl(QStringLiteral("qrc:/Create.qml")));
        const std::unique_ptr<QObject> created(component.create());
        QVERIFY(!created);
        // The text must come from the reason given at registration. An unknown type would fail to
        // be created as well, but with another message, so the null pointer alone would not be
        // enough.
        QVERIFY2(component.errorString().contains(QStringLiteral("Component Type")),
                 qPrintable(component.errorString()));
    }

    void theValueTypesAreKnownByName()
    {
        for (const char *name : {"AttachmentItem", "CheckInAnswer", "EntityValueItem", "QList<QVariantMap>"})
            QVERIFY2(QMetaType::type(name) != QMetaType::UnknownType, name);
        // qMetaTypeId() registers a type that is still unknown, so the loop above has to come
        // first: it shows that the name was known without that help. Here the name must lead to
        // the same id as the C++ type.
        QCOMPARE(QMetaType::type("AttachmentItem"), qMetaTypeId<AttachmentItem>());
    }
};

TELVARION_TEST(ComponentQmlTypesTest)

#include "ComponentQmlTypesTest.moc"
