#include "CompositionRoot.h"

#include "platform/AuroraApplication.h"

#include <QQmlContext>
#include <QQuickView>

CompositionRoot::CompositionRoot() = default;

CompositionRoot::~CompositionRoot() = default;

void CompositionRoot::setupView(QQuickView *view)
{
    QQmlContext *context = view->rootContext();
    context->setContextProperty(QStringLiteral("globalRouter"), &m_globalRouter);
    context->setContextProperty(QStringLiteral("debugButtonsEnabled"), QVariant(false));
    view->setSource(Aurora::Application::pathTo(QStringLiteral("qml/vask_dren.qml")));
}
