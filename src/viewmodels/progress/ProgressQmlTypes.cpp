/*
 * Makes C++ classes known to QML as uncreatable types: QML can refer to them by name, while
 * creating one there fails with the given text. A static flag in each function makes later calls
 * return at once.
 */
#include "ProgressQmlTypes.h"

#include "viewmodels/progress/EDSViewModel.h"
#include "viewmodels/progress/TaskProgressViewModel.h"
#include "viewmodels/progress/ViolationModel.h"

#include <QQmlEngine>

void registerProgressQmlTypes()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    const QString onlyEnums = QStringLiteral("Only enums");
    // One class goes under two names, so QML can write Ways and TaskSources for its values.
    qmlRegisterUncreatableType<TaskProgressViewModel>("TaskProgressViewModel", 1, 0, "Ways", onlyEnums);
    qmlRegisterUncreatableType<TaskProgressViewModel>("TaskProgressViewModel", 1, 0, "TaskSources", onlyEnums);
    qmlRegisterUncreatableType<ViolationModel>("ViolationModel", 1, 0, "AttachmentType", onlyEnums);
}

void registerSignatureQmlTypes()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    qmlRegisterUncreatableType<EDSViewModel>("EDSViewModel", 1, 0, "EDSViewModel", QStringLiteral("Digital Signature"));
}
