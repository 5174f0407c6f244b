// Runs every kept input of every fuzz target once: the seeds and each reproducer of a past finding.
// A crash or a sanitizer report fails the test; so does a corpus folder without a target, or a
// target without inputs.

#include "FuzzTarget.h"

#include <QDir>
#include <QFile>
#include <QMap>

#include <cstdio>

namespace {

QMap<QString, FuzzBody> &targets()
{
    static QMap<QString, FuzzBody> registered;
    return registered;
}

} // namespace

bool registerFuzzTarget(const char *name, FuzzBody body)
{
    targets().insert(QString::fromLatin1(name), body);
    return true;
}

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <corpus folder> [target]\n", argv[0]);
        return 2;
    }
    fuzzSetUp();
    const QDir root(QString::fromLocal8Bit(argv[1]));
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    int failures = 0;

    for (const QString &folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!targets().contains(folder)) {
            std::fprintf(stderr, "corpus folder %s has no target\n", qPrintable(folder));
            ++failures;
        }
    }

    for (auto target = targets().cbegin(); target != targets().cend(); ++target) {
        if (!only.isEmpty() && target.key() != only)
            continue;
        const QDir folder(root.filePath(target.key()));
        const QStringList files = folder.entryList(QDir::Files, QDir::Name);
        if (files.isEmpty()) {
            std::fprintf(stderr, "target %s has no kept inputs\n", qPrintable(target.key()));
            ++failures;
            continue;
        }
        for (const QString &name : files) {
            QFile file(folder.filePath(name));
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
                ++failures;
                continue;
            }
            target.value()(file.readAll());
        }
        std::printf("%s: %d inputs\n", qPrintable(target.key()), int(files.size()));
    }
    return failures == 0 ? 0 : 1;
}
