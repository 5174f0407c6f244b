/*
 * Registers two C++ types with QML; a static flag makes calls after the first return without
 * registering again.
 */
#include "DeviceQmlTypes.h"

#include "HarbourSingleImageProvider.h"
#include "barcode/BarcodeScanner.h"

#include <QQmlEngine>

void registerDeviceQmlTypes()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    qmlRegisterType<HarbourSingleImageProvider>("ImageProvider", 1, 0, "SingleImageProvider");
    qmlRegisterType<BarcodeScanner>("Barcode", 1, 0, "BarcodeScanner");
}
