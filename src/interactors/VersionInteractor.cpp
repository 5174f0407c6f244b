/*
 * Turns the build's version text into a line for the user and decides whether the store's version
 * is newer. Both work by the form of the text, tested with the regular expressions at the top.
 * checkLatestVersion asks the API, keeps the answer in an optional it only points to and passes
 * the version name, with the build given at construction, to isUpdateDue, whose verdict goes to
 * onResult.
 */
#include "VersionInteractor.h"

#include "interactors/BuildValues.h"
#include "network/ApiRepository.h"

#include <QCoreApplication>
#include <QDebug>
#include <QStringList>
#include <QVector>
#include <QVersionNumber>

#include <regex>
#include <string>

namespace {

const std::regex releaseForm(R"(^[[:digit:]]+\.[[:digit:]]+\.[[:digit:]]+$)");
const std::regex releasePrefix(R"(^([[:digit:]]+\.[[:digit:]]+\.[[:digit:]]+))");
const std::regex hashForm(R"(^[[:xdigit:]]+$)");
const std::regex describeForm(R"(^([[:digit:]]+\.[[:digit:]]+\.[[:digit:]]+)-([[:digit:]]+)-g([[:xdigit:]]+)$)");

const QString releaseBranch = QStringLiteral("master");
const QString storePlatform = QStringLiteral("SailfishOS");
const QString storeChannel = QStringLiteral("production");
constexpr int pipelineNumber = 2763;

bool matches(const QString &text, const std::regex &pattern)
{
    const std::string bytes = text.toStdString();
    return std::regex_match(bytes, pattern);
}

QString translated(const char *text)
{
    // The functions that use this are static members of a class without tr, so the translation
    // context is named by hand.
    return QCoreApplication::translate("VersionInteractor", text);
}

QVersionNumber versionNumber(const QStringList &parts)
{
    QVector<int> numbers;
    // The null argument drops toInt's success flag; a part too large for int reads as 0.
    for (const QString &part : parts)
        numbers.append(part.toInt(nullptr, 10));
    return QVersionNumber(numbers);
}

} // namespace

BuildVersion BuildVersion::current()
{
    return {QStringLiteral(TELVARION_BUILD_VERSION), QStringLiteral(TELVARION_BUILD_BRANCH),
            QStringLiteral(TELVARION_BUILD_NOTE)};
}

VersionInteractor::VersionInteractor(ApiRepository *api, boost::optional<LatestVersionInfo> *latestVersion,
                                     const BuildVersion &build)
    : m_api(api)
    , m_latestVersion(latestVersion)
    , m_build(build)
{
}

QString VersionInteractor::versionText()
{
    return versionText(BuildVersion::current());
}

QString VersionInteractor::versionText(const BuildVersion &build)
{
    if (matches(build.version, releaseForm))
        return build.version;
    if (matches(build.version, hashForm))
        return translated("Сборка разработчиков (%1) sha: %2").arg(build.branch, build.version);

    // The match groups are iterators into this string, so it needs a name and has to live until
    // the last group is read.
    const std::string bytes = build.version.toStdString();
    std::smatch groups;
    if (std::regex_match(bytes, groups, describeForm)) {
        // For 1.4.2-17-gab12cd3 the groups are 1.4.2, 17 and ab12cd3; the g is left out.
        return translated("%1 (%2) build: %3 %4 sha: %5")
            .arg(QString::fromStdString(groups[1].str()), build.branch, QString::fromStdString(groups[2].str()),
                 build.note, QString::fromStdString(groups[3].str()));
    }
    // A text of none of the three forms is shown unchanged.
    return build.version;
}

int VersionInteractor::pipelineId()
{
    return pipelineNumber;
}

void VersionInteractor::checkLatestVersion(const std::function<void(bool)> &onResult,
                                           const std::function<void(const QString &)> &error)
{
    // The answer is kept before it is judged, so latestVersionInfo() already gives it inside
    // onResult, whether an update is due or not.
    m_api->latestVersion(
        storePlatform, storeChannel,
        [this, onResult](const LatestVersionInfo &info) {
            *m_latestVersion = info;
            const bool due = isUpdateDue(info.latestVersionName, m_build);
            if (onResult)
                onResult(due);
        },
        error);
}

bool VersionInteractor::isUpdateDue(const QString &serverVersion, const BuildVersion &build)
{
    // A text such as 1.2 or 1.2.3-rc fails here and counts as no update.
    if (!matches(serverVersion, releaseForm)) {
        qWarning() << "Server version is invalid:" << serverVersion;
        return false;
    }
    if (build.branch != releaseBranch)
        return false;

    const std::string bytes = build.version.toStdString();
    std::smatch groups;
    const QString localText =
        std::regex_match(bytes, groups, releasePrefix) ? QString::fromStdString(groups[1].str()) : QString();
    const QStringList local = localText.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    const QStringList server = serverVersion.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    qInfo().noquote() << QStringLiteral("Local version: %1. Server version: %2")
                             .arg(local.join(QLatin1Char('.')), serverVersion);
    if (local.size() != server.size()) {
        qWarning().noquote() << QStringLiteral("Wrong version format! Server: '%1', local: '%2'")
                                    .arg(server.join(QLatin1Char('.')), local.join(QLatin1Char('.')));
        return false;
    }
    // Numbers are compared, not text: 1.10.0 is newer than 1.9.3, although as a string it sorts
    // lower.
    return versionNumber(server) > versionNumber(local);
}
