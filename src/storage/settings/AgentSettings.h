#pragma once

#include "storage/settings/SettingsGroup.h"

#include "model/account/AgentData.h"
#include "model/account/AgentDataHeader.h"
#include "model/account/LogHeaders.h"

#include <QPair>
#include <QVector>

#include <boost/optional.hpp>

#include <tuple>

/**
 * The signed-in user, the authentication values, the map position and the theme (group "agent"). The
 * authentication values live in a small file of their own beside the settings file, so that a sign-out
 * empties them even on a full disk: cutting a file to nothing needs no space. Where that file is absent
 * (settings of an earlier version), the values stored in the group are read.
 */
class AgentSettings : public SettingsGroup
{
public:
    explicit AgentSettings(const QString &filePath);

    /** The file of the authentication values. */
    QString signInFilePath() const { return m_signInFilePath; }

    /**
     * False, and nothing written, for an id that is not positive. The uid and screens are not kept. The
     * account's shelf key is the one given, else the one its id and name make.
     */
    [[nodiscard]] bool setAgent(const AgentData &agent, const QString &shelfKey = QString());
    /**
     * An agent the server named only by its sign-in name, stored with id 0 so that it is told apart by that
     * name, and kept aside under it. False, and nothing written, without a name.
     */
    [[nodiscard]] bool setNamedAgent(const AgentData &agent, const QString &shelfKey = QString());
    /**
     * The name the stored account's data is set aside under, as its sign-in stored it: a profile that
     * names the id later does not change it. Made from the stored account where an older program stored
     * none; empty without one.
     */
    QString shelfKey() const;
    /** Empty when no user is stored (id -1). */
    boost::optional<AgentData> agent() const;
    /**
     * The stored user as far as the account decision can tell it: an agent with a usable id, else
     * one with id 0 and the stored sign-in name when there is one, else what `agent` gives.
     */
    boost::optional<AgentData> storedAccount() const;
    /** False, and nothing written, for an id that is not positive. */
    [[nodiscard]] bool setAgentInfo(int id, const QString &email, const QString &firstName, const QString &lastName);

    /** Whether the values were stored whole; the values stored before stay otherwise. */
    [[nodiscard]] bool setAuthHeaders(const AgentDataHeader &headers);
    AgentDataHeader authHeaders() const;
    QByteArray accessToken() const;
    QByteArray client() const;
    QByteArray uid() const;
    bool hasAuthHeaders() const;
    /**
     * Empties the authentication values, the filter and the sign-in texts; the user stays. Values whose file
     * refuses to be emptied or removed (storage turned read-only) are marked ended in the settings: a start
     * that finds them takes them for a sign-out. False when any of it was not stored. signInKept tells
     * whether the next start still opens the ended sign-in: neither the file nor the mark could be written.
     */
    [[nodiscard]] bool clearCredentials(bool *signInKept = nullptr);

    LogHeaders logHeaders() const;

    [[nodiscard]] bool setLocation(double latitude, double longitude, double zoom);
    /** Latitude, longitude and zoom of the map. */
    std::tuple<double, double, double> location() const;
    /** The map's place goes: the next one asks for the default place. */
    [[nodiscard]] bool clearLocation();

    [[nodiscard]] bool setHomeGeo(const QVector<double> &position);
    [[nodiscard]] bool setWorkGeo(const QVector<double> &position);
    QVector<double> homeGeo() const;
    QVector<double> workGeo() const;

    /** Type, then parameter. */
    [[nodiscard]] bool setAgentFilter(const QPair<QString, QString> &filter);
    QPair<QString, QString> agentFilter() const;

    bool isLightThemeOn() const;
    [[nodiscard]] bool setLightThemeOn(bool on);

private:
    [[nodiscard]] bool writeAgent(int id, const AgentData &agent, const QString &shelfKey);
    QVector<double> readGeo(const QString &key) const;
    /** The values read from their file are those a sign-out marked ended. */
    bool isEndedSignIn(const QByteArray &values) const;

    QString m_signInFilePath;
};
