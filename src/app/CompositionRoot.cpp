#include "CompositionRoot.h"

#include "app/utils/DeviceUtils.h"
#include "platform/AuroraApplication.h"

#include <QQmlContext>
#include <QQuickView>

CompositionRoot::CompositionRoot()
    : m_logger(Logger::defaultMessageTypes)
{
}

CompositionRoot::~CompositionRoot() = default;

void CompositionRoot::storeUniqueDeviceId()
{
    m_settingsStore.setUniqueDeviceId(deviceUniqueId(m_deviceInfo));
}

void CompositionRoot::setupView(QQuickView *view)
{
    QQmlContext *context = view->rootContext();
    context->setContextProperty(QStringLiteral("globalRouter"), &m_globalRouter);
    context->setContextProperty(QStringLiteral("debugButtonsEnabled"),
                                QVariant(m_settingsStore.isDebugButtonsEnabled()));
    view->setSource(Aurora::Application::pathTo(QStringLiteral("qml/vask_dren.qml")));
}
