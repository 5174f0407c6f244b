/*
 * Creates the application object and the main view, and resolves program files to local URLs. The
 * data folder is looked up again on each pathTo call.
 */
#include "AuroraApplication.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQuickView>

namespace Aurora {
namespace Application {

QGuiApplication *application(int &argc, char **argv)
{
    // QGuiApplication keeps referring to argc and argv, so both must outlive it.
    return new QGuiApplication(argc, argv);
}

QQuickView *createView()
{
    auto *view = new QQuickView;
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    return view;
}

static QString dataDirectory()
{
    const QString fromEnvironment = qEnvironmentVariable("TELVARION_DATA_DIR");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;

    // applicationDirPath needs the application object, so application() comes first.
    const QString binaryDir = QCoreApplication::applicationDirPath();
    const QString installed = QStringLiteral(TELVARION_INSTALL_DATA_DIR);
    // An installed binary sits in <prefix>/bin; anything else is taken for a build tree.
    if (QFileInfo(binaryDir + QStringLiteral("/../share/telvarion")).isDir())
        return QDir::cleanPath(binaryDir + QStringLiteral("/../share/telvarion"));
    // A qml folder beside the binary marks a build tree, whose own files then win over an
    // installed copy.
    if (QFileInfo(installed).isDir() && !QFileInfo(binaryDir + QStringLiteral("/qml")).isDir())
        return installed;
    return binaryDir;
}

QUrl pathTo(const QString &relativePath)
{
    return QUrl::fromLocalFile(QDir(dataDirectory()).absoluteFilePath(relativePath));
}

} // namespace Application
} // namespace Aurora
