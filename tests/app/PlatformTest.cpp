#include "TestRegistry.h"

#include "platform/AuroraApplication.h"

#include <QTest>

class PlatformTest : public QObject
{
    Q_OBJECT

private slots:
    void pathToHonoursTheDataFolderVariable()
    {
        qputenv("TELVARION_DATA_DIR", "/opt/x");
        QCOMPARE(Aurora::Application::pathTo(QStringLiteral("qml/a.qml")),
                 QUrl::fromLocalFile(QStringLiteral("/opt/x/qml/a.qml")));
    }
};

TELVARION_TEST(PlatformTest)
#include "PlatformTest.moc"
