/*
 * Gives C++ code one shared set of strings by which it names pages, and a function that returns
 * them as a list. Routing code passes a constant on as the screen argument of a signal, so the
 * text itself, not the C++ identifier, is what the receiver gets. The constants are inline, so all
 * units that include this header share one object for each name.
 */
#pragma once

#include <QString>
#include <QStringList>

/** The names of the QML pages; every unit that navigates uses these. */
namespace PageNames {

// The texts follow no single style: upper case, snake case and camel case stand side by side.
// Comparing strings is case-sensitive, so changing the case of one makes it a different name for
// whoever matches the old text.
inline const QString Splash = QStringLiteral("SPLASH");
// GlobalRouter pushes this after a clear when authorization fails.
inline const QString Login = QStringLiteral("login");
inline const QString Main = QStringLiteral("MAIN");
// StartScreenProvider answers with this name when its opened-tasks start is set, whatever first
// screen it holds.
inline const QString OpenedTasks = QStringLiteral("opened_tasks");
inline const QString CompletedTasks = QStringLiteral("completed_tasks");
// GlobalRouter pops the task details by this name, so the page must have been pushed under the
// same text.
inline const QString TaskDetails = QStringLiteral("TASK_DETAILS");
inline const QString SupportListPage = QStringLiteral("supportListPage");
inline const QString SupportIssueViewPage = QStringLiteral("supportIssueViewPage");
inline const QString TaskProgress = QStringLiteral("TASK_PROGRESS");
inline const QString TaskComponents = QStringLiteral("TASK_COMPONENTS");
inline const QString TaskIsolatedChainComponents = QStringLiteral("TASK_ISOLATED_CHAIN_COMPONENTS");
inline const QString TaskComponentCheckin = QStringLiteral("TASK_COMPONENT_CHECKIN");
inline const QString TaskComponentFullscreenGallery = QStringLiteral("TASK_COMPONENT_FULLSCREEN_GALLERY");
inline const QString TaskComponentFullscreenPolygon = QStringLiteral("TASK_COMPONENT_FULLSCREEN_POLYGON");
inline const QString Profile = QStringLiteral("profile");
inline const QString TaskChains = QStringLiteral("task_chains");
inline const QString TaskPlanning = QStringLiteral("task_planning");
inline const QString Help = QStringLiteral("help");
inline const QString Responce = QStringLiteral("RESPONCE");
inline const QString Registries = QStringLiteral("registries");
inline const QString HelpReport = QStringLiteral("HELP_REPORT");
inline const QString Filters = QStringLiteral("FILTERS");
inline const QString Administration = QStringLiteral("administration");
inline const QString Selfie = QStringLiteral("selfie");
inline const QString Settings = QStringLiteral("settings");
inline const QString ProfilePositionPick = QStringLiteral("PROFILE_POSITION_PICK");
inline const QString ChangePassword = QStringLiteral("CHANGE_PASSWORD");
inline const QString Esia = QStringLiteral("ESIA");
inline const QString PaperTemplates = QStringLiteral("PAPER_TEMPLATES");
inline const QString PaperTemplateCrypto = QStringLiteral("PAPER_TEMPLATE_CRYPTO");
inline const QString Tests = QStringLiteral("TESTS");
inline const QString Vks = QStringLiteral("VKS");
inline const QString ActivityCardPage = QStringLiteral("activityCardPage");
inline const QString ActivityEventPage = QStringLiteral("activityEventPage");
// A name of its own, apart from the opened and completed task names above.
inline const QString TasksList = QStringLiteral("TASKS_LIST");
inline const QString InjunctionCardPage = QStringLiteral("injunctionCardPage");
inline const QString ViolationCardPage = QStringLiteral("violationCardPage");

/** All page names, in their fixed order. */
inline QStringList all()
{
    // Nothing ties this list to the constants: a new name has to be added here as well, or callers
    // of all() will not see it. The entries stand in the order of the declarations. The list is
    // built anew on each call, so a caller may change its copy.
    return {Splash, Login, Main, OpenedTasks, CompletedTasks, TaskDetails, SupportListPage,
            SupportIssueViewPage, TaskProgress, TaskComponents, TaskIsolatedChainComponents,
            TaskComponentCheckin, TaskComponentFullscreenGallery, TaskComponentFullscreenPolygon, Profile,
            TaskChains, TaskPlanning, Help, Responce, Registries, HelpReport, Filters, Administration,
            Selfie, Settings, ProfilePositionPick, ChangePassword, Esia, PaperTemplates,
            PaperTemplateCrypto, Tests, Vks, ActivityCardPage, ActivityEventPage, TasksList,
            InjunctionCardPage, ViolationCardPage};
}

} // namespace PageNames
