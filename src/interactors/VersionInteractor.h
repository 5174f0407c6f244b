#pragma once

#include "api/planning/LatestVersionInfo.h"

#include <QString>

#include <boost/optional.hpp>

#include <functional>

class ApiRepository;

/** The three texts that describe a build, fixed when the program is built. */
struct BuildVersion
{
    /** "git describe" of the build: a release, a hash, or release-count-ghash. */
    QString version;
    QString branch;
    QString note;

    /** The values this program was built with. */
    static BuildVersion current();
};

/** The build's version for the user, and whether the application store offers a newer one. */
class VersionInteractor
{
public:
    VersionInteractor(ApiRepository *api, boost::optional<LatestVersionInfo> *latestVersion,
                      const BuildVersion &build = BuildVersion::current());

    static QString versionText();
    static QString versionText(const BuildVersion &build);
    static int pipelineId();

    /**
     * Whether the store's version is newer than the build: only a release form "a.b.c" counts, and
     * only builds of the branch "master" are ever updated.
     */
    static bool isUpdateDue(const QString &serverVersion, const BuildVersion &build);

    /** Asks the application store; every answer is kept, and onResult tells whether to update. */
    void checkLatestVersion(const std::function<void(bool updateDue)> &onResult,
                            const std::function<void(const QString &message)> &error);

    boost::optional<LatestVersionInfo> latestVersionInfo() const { return *m_latestVersion; }

private:
    ApiRepository *m_api;
    boost::optional<LatestVersionInfo> *m_latestVersion;
    BuildVersion m_build;
};
