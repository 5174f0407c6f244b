#include "EndOfRun.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>

#include <algorithm>

namespace {

/** The end's work, held by the application object so that it lives exactly as long as the quit it follows. */
class EndOfRunSteps : public QObject
{
public:
    struct Entry
    {
        QPointer<QObject> owner;
        EndOfRun::Step step = EndOfRun::Step::Store;
        std::function<void()> work;
    };

    explicit EndOfRunSteps(QCoreApplication *application)
        : QObject(application)
    {
        connect(application, &QCoreApplication::aboutToQuit, this, &EndOfRunSteps::run);
    }

    void add(QObject *owner, EndOfRun::Step step, std::function<void()> work)
    {
        m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                       [](const Entry &entry) { return !entry.owner; }),
                        m_entries.end());
        m_entries.append({owner, step, std::move(work)});
    }

private:
    void run()
    {
        // A copy runs: a step may build or destroy owners, which changes the list.
        QList<Entry> entries = m_entries;
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry &one, const Entry &other) { return one.step < other.step; });
        for (const Entry &entry : qAsConst(entries)) {
            if (entry.owner)
                entry.work();
        }
    }

    QList<Entry> m_entries;
};

} // namespace

void EndOfRun::add(QObject *owner, Step step, std::function<void()> work)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || !owner)
        return;
    // Gone with the application object it belongs to; a later one gets its own.
    static QPointer<EndOfRunSteps> steps;
    if (!steps || steps->parent() != application)
        steps = new EndOfRunSteps(application);
    steps->add(owner, step, std::move(work));
}
