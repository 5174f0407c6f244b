#include "EventWait.h"
#include "ExecutionScreenSteps.h"
#include "RequireWritten.h"
#include "RootFixture.h"
#include "TestRegistry.h"
#include "../storage/ExecutionFixture.h"

#include "common/pages/InfoConnectionsModel.h"
#include "engine/answers/attachments/BaseAttachmentAnswer.h"
#include "interactors/progress/TaskProgressInteractor.h"
#include "storage/database/UnsentExecutions.h"
#include "viewmodels/components/BaseAttachmentComponentViewModel.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace ExecutionScreenSteps;

namespace {

constexpr int executionId = 8510;
constexpr int videoId = 17;

const QString answersPath = QStringLiteral("/api/v1/executions/%1/answers").arg(executionId);
const QString videosPath = QStringLiteral("/api/v1/executions/%1/videos/").arg(executionId);

/** A clip of the phone's gallery: the inspector's own file, outside the program's folders. */
QString galleryClip(const QTemporaryDir &gallery, const QString &name, const QByteArray &bytes)
{
    QFile clip(gallery.filePath(name));
    if (!clip.open(QIODevice::WriteOnly) || clip.write(bytes) != bytes.size())
        return QString();
    return clip.fileName();
}

/** The files the stored answer of the video names, by their places on the phone. */
QStringList storedFiles(LocalStorage *storage)
{
    const boost::optional<ComponentItem> item = storage->getComponentItem(executionId, 1, 0, videoId);
    const QSharedPointer<BaseAttachmentAnswer> answer =
        item && item->answer ? item->answer.dynamicCast<BaseAttachmentAnswer>() : nullptr;
    QStringList files;
    if (!answer)
        return files;
    for (const AttachmentItem &row : storage->getFileAttachmentsByIds(executionId, answer->attachmentIds))
        files << row.fileUrl;
    return files;
}

} // namespace

/**
 * A video picked from the gallery is used where it lies; deleted there before the Send, the Send stops with words
 * that name its question and ask for the file to be attached again. Following them works, whether the page stayed
 * open or was opened again: the clip attached anew takes the gone one's place, on the page and in the answer, and
 * the next Send sends it.
 */
class GoneGalleryFileTest : public QObject
{
    Q_OBJECT

private slots:
    void aVideoDeletedInTheGalleryIsReplacedByAttachingItAgain_data()
    {
        QTest::addColumn<bool>("openedAgain");
        QTest::newRow("the page still open") << false;
        QTest::newRow("the page left after the words and opened again") << true;
    }

    void aVideoDeletedInTheGalleryIsReplacedByAttachingItAgain()
    {
        QFETCH(bool, openedAgain);
        RootFixture fixture;
        ReserveData content = ExecutionFixture::twoChains(executionId);
        content.components << ExecutionFixture::component(videoId, ComponentType::Video, 1, 101, 9, executionId);
        REQUIRE_WRITTEN(fixture.root->localStorage()->saveReserveData(content));
        fixture.saveOwnTasks({executionId});
        fixture.storeSignedInInspector();
        fixture.server.setReply(QStringLiteral("POST"), answersPath, 200, R"({"success":true})");
        fixture.server.setReply(QStringLiteral("POST"), videosPath, 200,
                                R"({"id":900,"url":"https:\/\/files.example\/900","size":12})");
        Models *models = fixture.root->models();
        QStringList told;
        QObject::connect(models->infoConnectionsModel(), &InfoConnectionsModel::showMessage,
                         [&told](const QString &text, InfoConnectionsModel::MessageType) { told << text; });
        TaskProgressViewModel *screen = models->taskProgressViewModel();
        ComponentsViewModel *page = models->componentsViewModel();
        LocalStorage *storage = fixture.root->localStorage();
        openFirstQuestion(models, executionId);
        const auto video = [page] { return qobject_cast<BaseAttachmentComponentViewModel *>(fieldOf(page, videoId)); };
        QVERIFY(video());

        QTemporaryDir gallery;
        const QString first = galleryClip(gallery, QStringLiteral("first.mp4"), "first clip bytes");
        QVERIFY(!first.isEmpty());
        QVERIFY(QMetaObject::invokeMethod(video(), "onGalleryChoosen", Q_ARG(QString, first)));
        QCOMPARE(video()->attachmentsCount(), 1);
        QCOMPARE(video()->attachmentSource(0), first);
        QCOMPARE(storedFiles(storage), QStringList{first});

        // Deleted in the gallery: the Send finds it gone, sends nothing, and says what to do.
        QVERIFY(QFile::remove(first));
        told.clear();
        QSignalSpy sent(screen, &TaskProgressViewModel::sendAnswersIsSuccess);
        screen->sendAnswers();
        const QString words = QStringLiteral("Файл ответа на вопрос «question 101» не найден на устройстве. "
                                             "Прикрепите файл заново и нажмите «Отправить» на экране задания.");
        TRY_VERIFY2(told.filter(words).size() == 1, qPrintable(told.join(QLatin1String(" | "))));
        QCOMPARE(fixture.requestCount(QStringLiteral("POST"), videosPath), 0);
        QCOMPARE(fixture.requestCount(QStringLiteral("POST"), answersPath), 0);
        QCOMPARE(sent.count(), 0);

        if (openedAgain) {
            QVERIFY(screen->leaveExecution());
            openFirstQuestion(models, executionId);
            QVERIFY(video());
            // The gone clip is no file the page can show.
            QCOMPARE(video()->attachmentsCount(), 0);
            QCOMPARE(video()->unloadedAttachmentsCount(), 1);
        }

        // As the words say: the clip attached again. It takes the gone one's place, on the page and in the answer.
        const QString second = galleryClip(gallery, QStringLiteral("second.mp4"), "second clip bytes");
        QVERIFY(!second.isEmpty());
        QVERIFY(QMetaObject::invokeMethod(video(), "onGalleryChoosen", Q_ARG(QString, second)));
        QCOMPARE(video()->attachmentsCount(), 1);
        QCOMPARE(video()->attachmentSource(0), second);
        QCOMPARE(video()->unloadedAttachmentsCount(), 0);
        QCOMPARE(storedFiles(storage), QStringList{second});
        QCOMPARE(storage->getFileAttachments(executionId).size(), 1);

        // The Send sends the new clip, and the answers after it.
        told.clear();
        screen->sendAnswers();
        TRY_COMPARE(sent.count(), 1);
        const QList<TestHttpServer::Request> uploads = fixture.server.requests(QStringLiteral("POST"), videosPath);
        QCOMPARE(uploads.size(), 1);
        QStringList contents;
        for (const TestHttpServer::Part &part : uploads.first().parts)
            contents << QString::fromUtf8(part.content);
        QVERIFY2(contents.contains(QStringLiteral("second clip bytes")), qPrintable(contents.join(QLatin1String(" | "))));
        QCOMPARE(fixture.requestCount(QStringLiteral("POST"), answersPath), 1);
        QVERIFY2(told.filter(QStringLiteral("Данные успешно отправлены")).size() == 1,
                 qPrintable(told.join(QLatin1String(" | "))));
        QVERIFY2(told.filter(QStringLiteral("не найден на устройстве")).isEmpty(),
                 qPrintable(told.join(QLatin1String(" | "))));
        QCOMPARE(UnsentExecutions::waitingOf(executionId).waiting, UnsentExecutions::Waiting::Nothing);
    }
};

TELVARION_TEST(GoneGalleryFileTest)
#include "GoneGalleryFileTest.moc"
