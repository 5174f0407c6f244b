/*
 * Pins the values that a choice component hands out, from the type held in the default id to the
 * texts computed from a picture list. The last slot stores a photo value behind a pointer to its
 * base and recovers it by a dynamic cast, which relies on EntityValueItem staying polymorphic.
 */
#include "TestRegistry.h"

#include "model/content/entities/EntityValuePhotoItem.h"

#include <QSharedPointer>
#include <QTest>

/** The values a choice component offers: a default id that is a real int, and the photo texts. */
class ChoiceValueItemsTest : public QObject
{
    Q_OBJECT

private slots:
    void defaultIdIsTheIntZero()
    {
        const EntityValueItem item;
        QVERIFY(item.id.isValid());
        // The type is checked apart from the value because toInt() also gives 0 for an invalid
        // variant or for the text "0".
        QCOMPARE(item.id.userType(), int(QMetaType::Int));
        QCOMPARE(item.id.toInt(), 0);
        QVERIFY(EntityValuePhotoItem().id.isValid());
    }

    void photoValueNamesItsPictures_data()
    {
        QTest::addColumn<QStringList>("images");
        QTest::addColumn<QString>("firstImage");
        QTest::addColumn<QString>("moreImagesText");

        // The text counts the pictures after the first: three give "+ 2", a single one still gives
        // "+ 0", and only an empty list leaves both texts empty.
        QTest::newRow("three pictures") << QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")}
                                        << QStringLiteral("a.jpg") << QStringLiteral("+ 2");
        QTest::newRow("one picture") << QStringList{QStringLiteral("a.jpg")} << QStringLiteral("a.jpg") << QStringLiteral("+ 0");
        QTest::newRow("none") << QStringList() << QString() << QString();
    }

    void photoValueNamesItsPictures()
    {
        QFETCH(QStringList, images);
        QFETCH(QString, firstImage);
        QFETCH(QString, moreImagesText);

        const EntityValuePhotoItem item(5, QStringLiteral("Фасад"), 2, true, false, images);
        QCOMPARE(item.firstImage, firstImage);
        QCOMPARE(item.moreImagesText, moreImagesText);
        // The cast narrows the comparison to the base part, showing that the picture list does not
        // disturb the inherited members.
        QCOMPARE(static_cast<const EntityValueItem &>(item), EntityValueItem(5, QStringLiteral("Фасад"), 2, true, false));
    }

    void photoValueIsFoundThroughItsBase()
    {
        const QSharedPointer<EntityValueItem> value = QSharedPointer<EntityValuePhotoItem>::create(
            1, QStringLiteral("A"), 0, false, false, QStringList{QStringLiteral("a.jpg")});
        const auto photo = value.dynamicCast<EntityValuePhotoItem>();
        QVERIFY(photo);
        QCOMPARE(photo->firstImage, QStringLiteral("a.jpg"));
        // A plain base value must give a null pointer, which is how the two sorts are told apart.
        QVERIFY(!QSharedPointer<EntityValueItem>::create().dynamicCast<EntityValuePhotoItem>());
    }
};

TELVARION_TEST(ChoiceValueItemsTest)
#include "ChoiceValueItemsTest.moc"
