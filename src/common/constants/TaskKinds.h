#pragma once

#include <QMap>
#include <QString>

// List kinds, cleaning words, task sources and activity list words, shared by the whole program.

namespace TaskListKinds {
inline const QString my = QStringLiteral("my");
inline const QString inProgress = QStringLiteral("in_progress");
inline const QString newTask = QStringLiteral("new");
inline const QString testsMy = QStringLiteral("TYPE_TESTS_MY");
inline const QString testsInProgress = QStringLiteral("TYPE_TESTS_IN_PROGRESS");
inline const QString testsNew = QStringLiteral("TYPE_TESTS_NEW");
inline const QString executed = QStringLiteral("executed");
} // namespace TaskListKinds

namespace CleaningWords {
inline const QString visible = QStringLiteral("visible");
inline const QString drop = QStringLiteral("drop");
} // namespace CleaningWords

namespace TaskSources {
inline const QString ourTasks = QStringLiteral("OUR_TASKS");
inline const QString vaskActivities = QStringLiteral("VASK_ACTIVITIES");
inline const QString notices = QStringLiteral("NOTICES");

/**
 * Source word to the number the execution screen hands on. Ordinary tasks carry "OUR_TASKS";
 * "OTHER_TASKS" names the same source and is kept for callers that use it.
 */
inline const QMap<QString, int> numbers = {
    {QStringLiteral("OTHER_TASKS"), 0},
    {ourTasks, 0},
    {vaskActivities, 1},
    {notices, 2},
};
} // namespace TaskSources

namespace ActivityListWords {
inline const QString visibleView = QStringLiteral("visible");
inline const QString completedView = QStringLiteral("completed");
inline const QString completeStatus = QStringLiteral("complete");
inline const QString processStatus = QStringLiteral("process");
} // namespace ActivityListWords
