/*
 * Checks which path and position signals the audio player model sends as files are played, paused,
 * stopped or run to their end. The tests find the QMediaPlayer among the model's children and emit
 * its signals by hand, so the expected positions do not depend on real playback.
 */
#include "MetaCall.h"
#include "TestRegistry.h"
#include "MediaFiles.h"

#include "viewmodels/lists/AudioPlayerModel.h"

#include <QMediaPlayer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using MetaCall::invoke;

class AudioPlayerModelTest : public QObject
{
    Q_OBJECT

private:
    // The folder goes away with the test object. Both files in it are written once and shared by
    // the cases, which only play them.
    QTemporaryDir m_files;
    QString m_first;
    QString m_second;

private slots:
    void initTestCase()
    {
        m_first = m_files.filePath(QStringLiteral("first.wav"));
        m_second = m_files.filePath(QStringLiteral("second.wav"));
        QVERIFY(MediaFiles::writeWav(m_first, 3000));
        QVERIFY(MediaFiles::writeWav(m_second, 3000));
    }

    void thePathChangesOnlyWithAnotherFile()
    {
        AudioPlayerModel model;
        QSignalSpy paths(&model, &AudioPlayerModel::audioFilePathChanged);
        invoke(&model, "play", {m_first});
        QCOMPARE(paths.count(), 1);
        QCOMPARE(paths.last().at(0).toString(), m_first);

        // Seeking within the file that is already current does not announce the path again.
        invoke(&model, "play", {m_first, 500});
        QCOMPARE(paths.count(), 1);

        invoke(&model, "play", {m_second});
        QCOMPARE(paths.count(), 2);
        QCOMPARE(paths.last().at(0).toString(), m_second);

        invoke(&model, "stop");
        QCOMPARE(paths.count(), 3);
        QCOMPARE(paths.last().at(0).toString(), QString());
    }

    void stopBeforeAnyPlayEmitsNothing()
    {
        AudioPlayerModel model;
        QSignalSpy paths(&model, &AudioPlayerModel::audioFilePathChanged);
        QSignalSpy positions(&model, &AudioPlayerModel::positionChanged);
        // Has to be registered before the call. Qt Test fails the case if the message does not
        // come, so this also proves the call went through.
        QTest::ignoreMessage(QtInfoMsg, "Stop playing audio");
        invoke(&model, "stop");
        QTest::ignoreMessage(QtInfoMsg, "Pause playing audio");
        invoke(&model, "pause");
        QCOMPARE(paths.count(), 0);
        QCOMPARE(positions.count(), 0);
    }

    void positionsComeFromThePlayingPlayerOnly()
    {
        AudioPlayerModel model;
        QSignalSpy positions(&model, &AudioPlayerModel::positionChanged);
        QSignalSpy paths(&model, &AudioPlayerModel::audioFilePathChanged);
        invoke(&model, "play", {m_first, 200});
        auto *player = model.findChild<QMediaPlayer *>();
        QVERIFY(player);
        emit player->positionChanged(250);
        QCOMPARE(positions.count(), 1);
        QCOMPARE(positions.last().at(0).toLongLong(), 250);

        invoke(&model, "pause");
        // This is still the player from before the pause: its late report of 300 must not reach
        // the page.
        emit player->positionChanged(300);
        QTest::qWait(50);
        QCOMPARE(positions.count(), 1);

        // Playing again goes on through a new player; the end of the file stops it.
        invoke(&model, "play", {m_first, 300});
        // The former player must be gone from the children, or findChild could return it instead
        // of the new one.
        QCOMPARE(model.findChildren<QMediaPlayer *>().size(), 1);
        player = model.findChild<QMediaPlayer *>();
        emit player->positionChanged(400);
        QCOMPARE(positions.count(), 2);
        // The end of the file acts like a stop: the path becomes empty and later positions are
        // dropped. Of the five... reports, only 250 and 400 got through.
        emit player->mediaStatusChanged(QMediaPlayer::EndOfMedia);
        QCOMPARE(paths.last().at(0).toString(), QString());
        emit player->positionChanged(500);
        QCOMPARE(positions.count(), 2);
    }
};

TELVARION_TEST(AudioPlayerModelTest)
#include "AudioPlayerModelTest.moc"
