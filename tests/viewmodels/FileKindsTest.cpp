#include "AttachmentFixture.h"
#include "FakeDBusService.h"
#include "TestRegistry.h"

#include "engine/answers/ValidationItem.h"
#include "engine/answers/attachments/BaseAttachmentAnswer.h"
#include "engine/answers/attachments/PaperTemplatesAnswer.h"
#include "model/kinds/ComponentType.h"

#include <QSet>

namespace {

/** How the answer of a kind names files. */
enum class Names
{
    Nothing,
    /** The phone's file rows, by their ids in the list answer. */
    FileRows,
    /** The server's rendered documents, in the text answer. */
    Documents,
};

struct FileKind
{
    ComponentType::Kind kind;
    const char *name;
    Names names;
};

/** Every kind of component, and whether and how its answer names files. */
const QList<FileKind> &fileKinds()
{
    static const QList<FileKind> kinds = {
        {ComponentType::ListSingleChoice, "single choice", Names::Nothing},
        {ComponentType::InputInt, "integer", Names::Nothing},
        {ComponentType::InputFloat, "decimal", Names::Nothing},
        {ComponentType::InputString, "text", Names::Nothing},
        {ComponentType::ListMultipleChoice, "multiple choice", Names::Nothing},
        {ComponentType::Geo, "point", Names::Nothing},
        {ComponentType::WriteTrack, "track written", Names::Nothing},
        {ComponentType::Track, "track", Names::Nothing},
        {ComponentType::Photo, "photos", Names::FileRows},
        {ComponentType::Video, "video", Names::FileRows},
        {ComponentType::Document, "documents", Names::FileRows},
        {ComponentType::Date, "date", Names::Nothing},
        {ComponentType::DateTime, "date and time", Names::Nothing},
        {ComponentType::Time, "time", Names::Nothing},
        {ComponentType::Polygon, "polygon", Names::Nothing},
        {ComponentType::ChainManager, "chain manager", Names::Nothing},
        {ComponentType::Audio, "recordings", Names::FileRows},
        // The photos of a choice's values are the content's, not the answer's: it names the values.
        {ComponentType::SingleChoicePhoto, "single choice with photos", Names::Nothing},
        {ComponentType::MultiChoicePhoto, "multiple choice with photos", Names::Nothing},
        {ComponentType::QrCode, "QR code", Names::Nothing},
        {ComponentType::PaperTemplates, "printed forms", Names::Documents},
        {ComponentType::Confirm, "confirmation", Names::Nothing},
        {ComponentType::Uin, "generated number", Names::Nothing},
        {ComponentType::ExternalList, "external list", Names::Nothing},
        {ComponentType::ExternalCheckBox, "external ticks", Names::Nothing},
        {ComponentType::Address, "address", Names::Nothing},
    };
    return kinds;
}

/** The component of the kind in question 101 of execution 5. */
int componentOf(ComponentType::Kind kind)
{
    return 200 + int(kind);
}

} // namespace

/**
 * The one list of the kinds whose answers name files (ComponentType::namesFiles), which the join of a newer server
 * copy, the settle after a send and every removal of media read, against the kinds the page's factory builds: each
 * kind has a row that says whether and how its answer names files, and the list, the answer the storage reads for the
 * kind and the field the factory builds for it all agree with the row.
 */
class FileKindsTest : public QObject
{
    Q_OBJECT

    /** Execution 5 with a component of every kind of the table in question 101, opened on its first chain. */
    static ReserveData everyKind()
    {
        using namespace ExecutionFixture;
        ReserveData reserve = AttachmentFixture::content();
        int position = 10;
        for (const FileKind &kind : fileKinds())
            reserve.components << component(componentOf(kind.kind), kind.kind, 1, 101, ++position);
        return reserve;
    }

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void everyKindOfTheFactoryHasARow()
    {
        QSet<int> covered;
        for (const FileKind &kind : fileKinds()) {
            QVERIFY2(!covered.contains(kind.kind), "a kind is listed twice");
            covered.insert(kind.kind);
        }
        for (int kind = ComponentType::ListSingleChoice; kind < ComponentType::Unknown; ++kind)
            QVERIFY2(covered.contains(kind), qPrintable(QStringLiteral("component kind %1 has no row").arg(kind)));

        // The answers the storage reads for the rows' kinds: every kind the factory makes a field of needs its row.
        AttachmentFixture fixture;
        QSet<int> answers;
        for (const FileKind &kind : fileKinds()) {
            AnsweredComponentData row;
            row.componentType = ComponentType(kind.kind);
            const QSharedPointer<Answer> answer = fixture.storage()->createAnswer(row, ValidationItem());
            if (answer)
                answers.insert(answer->typeId());
        }
        for (int answer = Answer::Audio; answer <= Answer::ChainManager; ++answer) {
            if (fixture.components.factory().hasMaker(answer))
                QVERIFY2(answers.contains(answer),
                         qPrintable(QStringLiteral("the factory's kind %1 has no row").arg(answer)));
        }
    }

    void theListNamesTheKindsWhoseFieldsHoldFiles_data()
    {
        QTest::addColumn<int>("row");
        for (int row = 0; row < fileKinds().size(); ++row)
            QTest::newRow(fileKinds().at(row).name) << row;
    }

    void theListNamesTheKindsWhoseFieldsHoldFiles()
    {
        QFETCH(int, row);
        const FileKind &kind = fileKinds().at(row);
        const ComponentType type(kind.kind);
        QCOMPARE(type.namesFiles(), kind.names != Names::Nothing);
        QCOMPARE(type.namesFileRows(), kind.names == Names::FileRows);
        QCOMPARE(type.namesDocuments(), kind.names == Names::Documents);

        AttachmentFixture fixture;
        fixture.show(everyKind());
        // The answer the storage reads for the kind holds file rows' ids, or rendered documents.
        const ComponentItem item = fixture.item(componentOf(kind.kind));
        QVERIFY(item.answer);
        QCOMPARE(bool(item.answer.dynamicCast<BaseAttachmentAnswer>()), kind.names == Names::FileRows);
        QCOMPARE(bool(item.answer.dynamicCast<PaperTemplatesAnswer>()), kind.names == Names::Documents);
        // The field the page's factory builds for it shows files exactly where the answer names them.
        std::unique_ptr<BaseComponentViewModel> field(
            fixture.components.factory().create(item, AttachmentFixture::path()));
        QVERIFY(field);
        QCOMPARE(bool(qobject_cast<BaseAttachmentComponentViewModel *>(field.get())), kind.names != Names::Nothing);
    }
};

TELVARION_TEST(FileKindsTest)

#include "FileKindsTest.moc"
