/*
 * Follows a user profile through its three forms: the server's JSON, the ProfileData used by the
 * application, and the body sent back on an update. Decoding and conversion are separate steps,
 * and toProfileData also stamps the time of receipt, so two conversions of one response are not
 * equal. The tests fix which fields tell null from missing and which defaults mistyped values get.
 * They also check the exact text of the update and password bodies.
 */
#include "TestRegistry.h"

#include "JsonBodyText.h"
#include "api/account/ServerProfileResponse.h"
#include "api/account/UpdatePasswordRequest.h"
#include "api/account/UpdateProfileRequest.h"

#include <QTest>

namespace {

// Runs both steps, decoding and conversion, for tests that need only the final profile.
ProfileData profileFrom(const QByteArray &json)
{
    return toProfileData(ServerProfileResponse::fromJson(replyObject(json)));
}

} // namespace

class ProfileRecordsTest : public QObject
{
    Q_OBJECT

private slots:
    void readsAndConvertsEveryMember()
    {
        // Some lists hold a mistyped or incomplete element on purpose: "x" among the coordinates,
        // 4 among the screens, and an organization with only a null inn. Each must keep its place
        // as a default instead of being dropped.
        const ServerProfileResponse response = ServerProfileResponse::fromJson(replyObject(R"({
            "id":12,"email":"e","first_name":"f","last_name":"l","account_type":"inspector","actor_position":"ap",
            "middle_name":"m","phone_number":"p","avatar":"a.jpg","snils":"s","self_position":"sp",
            "work_address":"wa","home_address":"ha","work_geo":{"type":"Point","coordinates":[37.6,55.7,"x"]},
            "last_sign_in_at":1700000000,"role_id":3,"mask":true,
            "subject":{"id":77,"name":"Moscow","position":1,"full_name":"City of Moscow","search_name":"moscow"},
            "company":{"id":5,"name":"Org","position":2,"search_name":"org","subject_id":77},
            "screens":[{"id":1,"name":"tasks"},4],
            "organization":{"id":9,"name":"O","ogrn":"123","inn":"456"},
            "available_organizations":[{"id":9,"name":"O"},{"inn":null}],
            "organization_update_available":true})"));
        // Screens are checked on the response itself, before the conversion.
        QCOMPARE(response.screens.size(), 2);
        QCOMPARE(response.screens.at(0).name, QStringLiteral("tasks"));
        QCOMPARE(response.screens.at(1).id, 0);

        const ProfileData profile = toProfileData(response);
        // The receipt time comes from the clock and cannot be predicted, so the expected profile
        // borrows it from the actual one. That makes the comparison blind to this field, and the
        // check for a value above 0 afterwards makes up for it. The subject and company ids, 77
        // and 5, repeat the ids of the nested objects.
        const ProfileData expected(
            12, QStringLiteral("e"), QStringLiteral("f"), QStringLiteral("l"), QStringLiteral("ap"),
            QStringLiteral("m"), QStringLiteral("p"), QStringLiteral("a.jpg"),
            Company(5, QStringLiteral("Org"), 2, QStringLiteral("org"), 77), QStringLiteral("sp"), 77,
            QStringLiteral("s"), 5, QStringLiteral("wa"), QStringLiteral("ha"), {37.6, 55.7, 0.0}, {}, 1700000000, 3,
            true, Subject(77, QStringLiteral("Moscow"), 1, QStringLiteral("City of Moscow"), QStringLiteral("moscow")),
            profile.timeOfReceipt, QStringLiteral("inspector"),
            AvailableOrganization(9, QStringLiteral("O"), QStringLiteral("123"), QStringLiteral("456")),
            {AvailableOrganization(9, QStringLiteral("O"), QString(), QString()),
             AvailableOrganization(-1, QString(), QString(), boost::none)},
            true);
        QCOMPARE(profile, expected);
        QVERIFY(profile.timeOfReceipt > 0);
    }

    void onlyNullLeavesSubjectAndCompanyOut()
    {
        // An explicit null clears both the object and the id taken from it.
        const ProfileData none = profileFrom(R"({"subject":null,"company":null})");
        QVERIFY(!none.subject);
        QVERIFY(!none.subjectId);
        QVERIFY(!none.company);
        QVERIFY(!none.companyId);

        // A missing key is not the same as null: the object exists, filled with defaults, and its
        // id is -1. Code that tests only whether the subject is set will therefore see one here.
        const ProfileData missing = profileFrom("{}");
        QCOMPARE(missing.subject, boost::make_optional(Subject(-1, QString(), -1, QString(), QString())));
        QCOMPARE(missing.subjectId, boost::make_optional(-1));
        QCOMPARE(missing.company, boost::make_optional(Company(-1, QString(), -1, QString(), 0)));
        QCOMPARE(missing.companyId, boost::make_optional(-1));

        // A value of another type is treated like a missing one, not like null.
        const ProfileData mistyped = profileFrom(R"({"subject":"Moscow"})");
        QCOMPARE(mistyped.subjectId, boost::make_optional(-1));
    }

    void innIsAbsentOnlyForNull()
    {
        // Only null gives an unset inn. A missing key or a number gives a set but empty text, so
        // "is set" does not mean "has digits".
        QCOMPARE(profileFrom(R"({"organization":{"inn":null}})").organization.inn, boost::optional<QString>());
        QCOMPARE(profileFrom(R"({"organization":{}})").organization.inn, boost::make_optional(QString()));
        QCOMPARE(profileFrom(R"({"organization":{"inn":7}})").organization.inn, boost::make_optional(QString()));
    }

    void numbersKeepTheirDefaults()
    {
        // Text is not converted to numbers, neither the digits "12" nor a date. The profile id
        // then defaults to 0, while the other fields checked here default to -1.
        const ProfileData profile = profileFrom(R"({"id":"12","last_sign_in_at":"2026-01-02T10:00:00Z"})");
        QCOMPARE(profile.id, 0);
        QCOMPARE(profile.lastSignInAt, -1);
        QCOMPARE(profile.roleId, -1);
        QCOMPARE(profile.organization.id, -1);
    }

    void conversionsDifferOnlyInTimeOfReceipt()
    {
        const ServerProfileResponse response =
            ServerProfileResponse::fromJson(replyObject(R"({"id":1,"email":"e","work_geo":{"coordinates":[1,2]}})"));
        ProfileData first = toProfileData(response);
        // Lets the clock move on. Without the wait both conversions could read the same time, and
        // the strict comparison below would fail now and then.
        QTest::qWait(2);
        const ProfileData second = toProfileData(response);
        QVERIFY(second.timeOfReceipt > first.timeOfReceipt);
        // Levels the one field that may differ, so the comparison that follows covers all the
        // others.
        first.timeOfReceipt = second.timeOfReceipt;
        QCOMPARE(first, second);
    }

    void updateWritesTwelveEntries()
    {
        const ProfileData profile = profileFrom(R"({
            "email":"e","first_name":"f","last_name":"l","middle_name":"m","phone_number":"p",
            "self_position":"sp","work_address":"wa","home_address":"ha","company":{"name":"Org"},
            "organization":{"id":9},"home_geo":{"coordinates":[37.617298,55.755826]},
            "work_geo":{"coordinates":[37.6]}})");
        // The raw strings use the delimiter j because the text contains )" after the coordinates,
        // which would end a plain R"( string early. The company goes out as its name but the
        // organization as its id, and a position with a single number becomes an empty point.
        QCOMPARE(bodyText(UpdateProfileRequest(profile).toVariant()),
                 QByteArray(R"j({"company":"Org","email":"e","first_name":"f","home_address":"ha",)j"
                            R"j("home_geo":"POINT (37.617298 55.755826)","last_name":"l","middle_name":"m",)j"
                            R"j("organization_id":9,"phone_number":"p","self_position":"sp","work_address":"wa",)j"
                            R"j("work_geo":"POINT ()"})j"));
    }

    void updatePositionText_data()
    {
        QTest::addColumn<QVector<double>>("position");
        QTest::addColumn<QString>("text");

        // QString::number keeps six significant digits by default, which would shorten 37.617298
        // to 37.6173. The expected text demands a higher precision.
        QTest::newRow("every digit kept") << QVector<double>{37.617298, 55.755826}
                                          << QStringLiteral("POINT (37.617298 55.755826)");
        // Whole numbers are written without a decimal part, so the higher precision must not add
        // trailing zeros.
        QTest::newRow("whole numbers") << QVector<double>{55.0, -3.0} << QStringLiteral("POINT (55 -3)");
        QTest::newRow("third number ignored") << QVector<double>{1.5, 2.5, 140.0} << QStringLiteral("POINT (1.5 2.5)");
        // A point needs two numbers. With fewer, the text has empty brackets, and the single
        // number is not written.
        QTest::newRow("one number") << QVector<double>{37.6} << QStringLiteral("POINT ()");
        QTest::newRow("none") << QVector<double>{} << QStringLiteral("POINT ()");
    }

    void updatePositionText()
    {
        QFETCH(QVector<double>, position);
        ProfileData profile;
        profile.homeGeo = position;
        // Reads just one entry of the body, so the rest of the default profile does not matter
        // here.
        QTEST(UpdateProfileRequest(profile).toVariant().value(QStringLiteral("home_geo")).toString(), "text");
    }

    void updateWithoutCompanyOrOrganization()
    {
        const QVariantMap body = UpdateProfileRequest(profileFrom(R"({"company":null})")).toVariant();
        // The number of entries does not shrink when values are absent: the company becomes an
        // empty text and the organization id its default of -1.
        QCOMPARE(body.size(), 12);
        QCOMPARE(body.value(QStringLiteral("company")).toString(), QString());
        QCOMPARE(body.value(QStringLiteral("organization_id")).toInt(), -1);
    }

    void passwordBodyHasThreeKeys()
    {
        // The confirmation is empty and differs from the new password, yet it is written as given:
        // building the body does not compare the two.
        QCOMPARE(bodyText(UpdatePasswordRequest(QStringLiteral("old"), QStringLiteral("new"), QString()).toVariant()),
                 QByteArray(R"({"old_password":"old","password":"new","password_confirmation":""})"));
    }
};

TELVARION_TEST(ProfileRecordsTest)
#include "ProfileRecordsTest.moc"
