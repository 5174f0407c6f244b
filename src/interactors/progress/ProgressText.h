#pragma once

#include <QCoreApplication>
#include <QString>

// The texts the progress use cases give their callers, all under one translation context.
namespace ProgressText {

inline QString text(const char *source)
{
    return QCoreApplication::translate("TaskProgressInteractor", source);
}

} // namespace ProgressText
