#pragma once

#include "app/GlobalRouter.h"
#include "app/StartScreenProvider.h"

#include <QDeviceInfo>

class QQuickView;

/**
 * Builds and owns every long-lived service. Members are built in declaration order and destroyed in
 * reverse, and a member keeps pointers only to members declared before it: keep that order.
 */
class CompositionRoot
{
public:
    CompositionRoot();
    ~CompositionRoot();
    CompositionRoot(const CompositionRoot &) = delete;
    CompositionRoot &operator=(const CompositionRoot &) = delete;

    /** Registers the QML interface on the view and loads the main QML file; callable for every new view. */
    void setupView(QQuickView *view);

    StartScreenProvider *startScreenProvider() { return &m_startScreenProvider; }
    GlobalRouter *globalRouter() { return &m_globalRouter; }

private:
    StartScreenProvider m_startScreenProvider;
    QDeviceInfo m_deviceInfo;
    // Held here until the view-model set owns it.
    GlobalRouter m_globalRouter;
};
