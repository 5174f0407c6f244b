#pragma once

/** Registers the single-image provider ("ImageProvider" 1.0) and the barcode scanner ("Barcode" 1.0). */
void registerDeviceQmlTypes();
