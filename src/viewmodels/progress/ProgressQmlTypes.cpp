#include "ProgressQmlTypes.h"

#include "viewmodels/progress/EDSViewModel.h"
#include "viewmodels/progress/ViolationModel.h"

#include <QQmlEngine>

void registerProgressQmlTypes()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    qmlRegisterUncreatableType<ViolationModel>("ViolationModel", 1, 0, "AttachmentType",
                                               QStringLiteral("Only enums"));
    qmlRegisterUncreatableType<EDSViewModel>("EDSViewModel", 1, 0, "EDSViewModel", QStringLiteral("Digital Signature"));
}
