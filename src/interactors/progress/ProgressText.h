#pragma once

#include <QCoreApplication>
#include <QString>

// The texts the progress use cases give their callers, all under one translation context.
namespace ProgressText {

inline QString text(const char *source)
{
    return QCoreApplication::translate("TaskProgressInteractor", source);
}

/** What a reply tells that does not confirm what was sent with a JSON true under "success". */
inline QString unconfirmedText()
{
    return text("Сервер не подтвердил приём ответов: ответы не отправлены");
}

} // namespace ProgressText
