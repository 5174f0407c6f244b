/*
 * Gathers the profile in one copyable value that owns all its parts. What may be missing is held
 * in two ways: as an optional that can be unset, or as a plain field whose default is empty, 0 or
 * false. Code that reads it has to check the first kind before use.
 */
#pragma once

#include "model/account/AvailableOrganization.h"
#include "model/account/Company.h"
#include "model/account/Subject.h"

#include <QList>
#include <QString>
#include <QVector>

#include <boost/optional.hpp>

/** The user's profile with work and home positions, subject, company and organisations. */
struct ProfileData
{
    int id = 0;
    QString email;
    QString firstName;
    QString lastName;
    QString actorPosition;
    QString middleName;
    QString phoneNumber;
    QString avatar;
    // Held beside companyId, and nothing in this struct keeps the two in step: either may be set
    // without the other. The same goes for subject and subjectId.
    boost::optional<Company> company;
    QString selfPosition;
    boost::optional<int> subjectId;
    QString snils;
    boost::optional<int> companyId;
    QString workAddress;
    QString homeAddress;
    // Empty by default, and no length is enforced here, so check the size before indexing. The
    // same holds for homeGeo.
    QVector<double> workGeo;
    QVector<double> homeGeo;
    int lastSignInAt = 0;
    int roleId = 0;
    bool mask = false;
    boost::optional<Subject> subject;
    qint64 timeOfReceipt = 0; // milliseconds since the epoch
    QString accountType;
    // Not optional: without one assigned it is a default record with id 0 and empty texts.
    AvailableOrganization organization;
    QList<AvailableOrganization> availableOrganizations;
    bool organizationUpdateAvailable = false;

    ProfileData() = default;
    ProfileData(int id, const QString &email, const QString &firstName, const QString &lastName,
                const QString &actorPosition, const QString &middleName, const QString &phoneNumber,
                const QString &avatar, const boost::optional<Company> &company,
                const QString &selfPosition, const boost::optional<int> &subjectId, const QString &snils,
                const boost::optional<int> &companyId, const QString &workAddress,
                const QString &homeAddress, const QVector<double> &workGeo,
                const QVector<double> &homeGeo, int lastSignInAt, int roleId, bool mask,
                const boost::optional<Subject> &subject, qint64 timeOfReceipt,
                const QString &accountType, const AvailableOrganization &organization,
                const QList<AvailableOrganization> &availableOrganizations,
                bool organizationUpdateAvailable);

    bool operator==(const ProfileData &other) const;
    bool operator!=(const ProfileData &other) const { return !(*this == other); }
};
