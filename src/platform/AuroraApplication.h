#pragma once

#include <QUrl>

class QGuiApplication;
class QQuickView;

// Stand-in for the phone platform's application library: the same three calls, built on plain Qt.
namespace Aurora {
namespace Application {

/** The application object of the program. */
QGuiApplication *application(int &argc, char **argv);

/** A new view for the main QML file; the caller owns it. */
QQuickView *createView();

/**
 * A file installed beside the program: TELVARION_DATA_DIR when set, else the installed data folder,
 * else the folder of the running binary (a build tree).
 */
QUrl pathTo(const QString &relativePath);

} // namespace Application
} // namespace Aurora
