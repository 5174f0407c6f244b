#pragma once

#include <QObject>

#include <functional>
#include <vector>

/** The test classes of one test executable, run one after another by the shared main. */
class TestRegistry
{
public:
    using Factory = std::function<QObject *()>;

    static void add(const char *name, Factory factory);
    static int runAll(int argc, char **argv);

private:
    struct Entry
    {
        const char *name = nullptr;
        Factory factory;
    };
    static std::vector<Entry> &entries();
};

/** Registers a test class; the area's executable runs it. */
#define TELVARION_TEST(Class)                                                        \
    namespace {                                                                      \
    const bool Class##Registered = (TestRegistry::add(#Class, [] {                   \
                                        return static_cast<QObject *>(new Class);    \
                                    }),                                              \
                                    true);                                           \
    }
