/*
 * Stores one profile with its linked records, and the field list of the form, in local SQL tables
 * and rebuilds them on reading. Saving a profile or a schema and dropping the profile tables each
 * run inside a SqlTransaction and succeed only through its commit; an early return leaves before
 * that. A profile save writes the subject and company, then the profile row that refers to them by
 * id, then the organizations. Reading starts from the profile row, whose two ids drive the lookups
 * of the linked records.
 */
#include "ProfileDao.h"

#include "storage/dao/ColumnIndexes.h"
#include "storage/dao/DaoQueries.h"
#include "storage/dao/SqlTransaction.h"
#include "storage/database/CacheTableStatements.h"

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString selectError = QStringLiteral("SELECT ERROR:");
const QString insertError = QStringLiteral("INSERT ERROR:");

// Keeps NULL apart from an empty text: NULL gives none, a stored empty text gives a set optional.
// A plain toString would turn both into an empty string.
boost::optional<QString> optionalText(const QVariant &value)
{
    if (value.isNull())
        return boost::none;
    return value.toString();
}

/** NULL, or anything that is not a number, gives -1. */
int storedId(const QVariant &value)
{
    bool ok = false;
    const int id = value.toInt(&ok);
    // The NULL test is needed besides ok, since a null variant of integer type converts to 0 with
    // ok true. So 12 gives 12, while NULL and the text abc give -1, which keeps a missing id apart
    // from a real 0.
    return !value.isNull() && ok ? id : -1;
}

// A position with fewer than two values is stored as 0, 0.
double coordinate(const QVector<double> &position, int index)
{
    // Both axes depend on the same size test, so a position holding only 55.7 is stored as 0, 0
    // and not as 55.7, 0. The test also keeps at() in range for the indexes 0 and 1 that
    // saveProfile passes.
    return position.size() >= 2 ? position.at(index) : 0.0;
}

} // namespace

// Prepares one insert and runs it again with fresh binds for each field, stopping at the first
// failure. An empty schema inserts nothing but still goes on to the commit.
bool ProfileDao::saveProfileSchema(const ProfileSchema &schema)
{
    SqlTransaction transaction;
    QSqlQuery query;
    // The table has to exist before the insert is prepared, as dropProfileSchema may have removed
    // it. The result is not tested here: a table still missing makes the prepare or the exec below
    // fail.
    query.exec(CacheTableStatements::profileSchema);
    bool allOk = query.prepare(DaoQueries::insertStatement(
        true, QStringLiteral("ProfileSchema"),
        {QStringLiteral("name"), QStringLiteral("type"), QStringLiteral("title"),
         QStringLiteral("defaultValue"), QStringLiteral("isRequired"), QStringLiteral("readOnly")}));
    if (allOk) {
        for (const ProfileSchemaField &field : schema.fields) {
            query.bindValue(QStringLiteral(":name"), field.name);
            query.bindValue(QStringLiteral(":type"), field.type);
            query.bindValue(QStringLiteral(":title"), field.title);
            query.bindValue(QStringLiteral(":defaultValue"), field.defaultValue);
            query.bindValue(QStringLiteral(":isRequired"), field.isRequired);
            query.bindValue(QStringLiteral(":readOnly"), field.readOnly);
            allOk = query.exec();
            if (!allOk)
                break;
        }
    }
    // One exit covers a failed prepare and a failed row; the break leaves the query at the failing
    // statement, so the logged error is its own.
    if (!allOk) {
        DaoQueries::logFailure(QStringLiteral("Setting ProfileSchema"), insertError, query);
        return false;
    }
    // Ends the statement before the commit, because the query is still in scope here; saveProfile
    // and dropProfileTables use an inner block for this.
    query.finish();
    return transaction.commit();
}

bool ProfileDao::dropProfileSchema()
{
    QSqlQuery query;
    // A schema never stored is gone as well.
    return DaoQueries::exec(query, QStringLiteral("DROP TABLE IF EXISTS ProfileSchema"), {},
                   QStringLiteral("ProfileSchema table remove"), QStringLiteral("DROP ERROR:"));
}

// A select that fails, for example after dropProfileSchema, gives a schema without fields, the
// same result as an empty table.
ProfileSchema ProfileDao::getProfileSchema()
{
    ProfileSchema schema;
    QSqlQuery query;
    if (!DaoQueries::exec(query, QStringLiteral("SELECT * FROM ProfileSchema"), {},
                        QStringLiteral("Getting ProfileSchema"), selectError))
        return schema;
    // Not used by name, but it has to live as long as the loop: the column positions are found
    // once per query while it exists.
    const ColumnIndexes columns(query);
    while (query.next()) {
        schema.fields.append(ProfileSchemaField(ColumnIndexes::value(query, QLatin1String("name")).toString(),
                                                ColumnIndexes::value(query, QLatin1String("type")).toString(),
                                                ColumnIndexes::value(query, QLatin1String("title")).toString(),
                                                ColumnIndexes::value(query, QLatin1String("defaultValue")).toString(),
                                                ColumnIndexes::value(query, QLatin1String("isRequired")).toBool(),
                                                ColumnIndexes::value(query, QLatin1String("readOnly")).toString()));
    }
    return schema;
}

// Gives true only when every insert and the commit succeeded. Rows of an earlier save are not
// deleted here, so organizations absent from the new list stay until dropProfileTables runs.
bool ProfileDao::saveProfile(const ProfileData &profile)
{
    SqlTransaction transaction;
    // A missing subject or company is skipped and is no error. Both inserts run after the
    // transaction is opened, so a later failure keeps them from being committed too.
    if ((profile.subject && !insertSubject(*profile.subject)) || (profile.company && !insertCompany(*profile.company)))
        return false;

    {
        QSqlQuery query;
        query.exec(CacheTableStatements::profile);
        query.exec(CacheTableStatements::availableOrganization);

        // The keys of this map serve both as the column list and as the bind names, so a column
        // added here reaches the statement and its values together. The two link columns take the
        // ids of the nested records, not profile.subjectId and profile.companyId. Without a
        // company, Company_id becomes NULL, which storedId later reads as -1.
        const QVariantMap row = {
            {QStringLiteral("id"), profile.id},
            {QStringLiteral("email"), profile.email},
            {QStringLiteral("firstName"), profile.firstName},
            {QStringLiteral("lastName"), profile.lastName},
            {QStringLiteral("actorPosition"), profile.actorPosition},
            {QStringLiteral("middleName"), profile.middleName},
            {QStringLiteral("phoneNumber"), profile.phoneNumber},
            {QStringLiteral("avatar"), profile.avatar},
            {QStringLiteral("Company_id"), profile.company ? QVariant(profile.company->id) : QVariant(QVariant::Int)},
            {QStringLiteral("selfPosition"), profile.selfPosition},
            {QStringLiteral("snils"), profile.snils},
            {QStringLiteral("workAddress"), profile.workAddress},
            {QStringLiteral("homeAddress"), profile.homeAddress},
            {QStringLiteral("workGeoX"), coordinate(profile.workGeo, 0)},
            {QStringLiteral("workGeoY"), coordinate(profile.workGeo, 1)},
            {QStringLiteral("homeGeoX"), coordinate(profile.homeGeo, 0)},
            {QStringLiteral("homeGeoY"), coordinate(profile.homeGeo, 1)},
            {QStringLiteral("lastSignInAt"), profile.lastSignInAt},
            {QStringLiteral("mask"), profile.mask},
            {QStringLiteral("Subject_id"), profile.subject ? QVariant(profile.subject->id) : QVariant(QVariant::Int)},
            {QStringLiteral("timeOfReceipt"), profile.timeOfReceipt},
            {QStringLiteral("accountType"), profile.accountType},
            {QStringLiteral("organizationUpdateAvailable"), profile.organizationUpdateAvailable},
            {QStringLiteral("organizationId"), profile.organization.id},
            {QStringLiteral("organizationName"), profile.organization.name},
            {QStringLiteral("organizationOgrn"), profile.organization.ogrn},
            {QStringLiteral("organizationInn"), DaoQueries::optionalOrNull(profile.organization.inn, QVariant::String)},
        };
        const bool saved = DaoQueries::exec(query, DaoQueries::insertStatement(true, QStringLiteral("Profile"), row.keys()),
                                          row, QStringLiteral("Setting ProfileData"), insertError);
        if (!saved)
            return false;
        {
            const QString statement = DaoQueries::insertStatement(
                true, QStringLiteral("AvailableOrganization"),
                {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("ogrn"), QStringLiteral("inn")});
            for (const AvailableOrganization &organization : profile.availableOrganizations) {
                const bool ok = DaoQueries::exec(query, statement,
                                               {{QStringLiteral("id"), organization.id},
                                                {QStringLiteral("name"), organization.name},
                                                {QStringLiteral("ogrn"), organization.ogrn},
                                                {QStringLiteral("inn"), DaoQueries::optionalOrNull(organization.inn, QVariant::String)}},
                                               QStringLiteral("Inserting AvailableOrganization"),
                                               QStringLiteral("INSERT INTO ERROR:"));
                if (!ok)
                    return false;
            }
        }
    }
    return transaction.commit();
}

// Opens no transaction of its own: within saveProfile it belongs to the one open there. The table
// is created first because dropProfileTables may have removed it.
bool ProfileDao::insertSubject(const Subject &subject)
{
    QSqlQuery query;
    query.exec(CacheTableStatements::subjects);
    return DaoQueries::exec(query,
                   DaoQueries::insertStatement(true, QStringLiteral("Subjects"),
                                             {QStringLiteral("id"), QStringLiteral("name"),
                                              QStringLiteral("position"), QStringLiteral("fullName"),
                                              QStringLiteral("searchName")}),
                   {{QStringLiteral("id"), subject.id},
                    {QStringLiteral("name"), subject.name},
                    {QStringLiteral("position"), subject.position},
                    {QStringLiteral("fullName"), subject.fullName},
                    {QStringLiteral("searchName"), subject.searchName}},
                   QStringLiteral("Setting Profile.Subject"), insertError);
}

// Works like insertSubject, also without its own transaction. The company's subjectId is written
// as given and not compared with the subject of the profile.
bool ProfileDao::insertCompany(const Company &company)
{
    QSqlQuery query;
    query.exec(CacheTableStatements::companies);
    return DaoQueries::exec(query,
                   DaoQueries::insertStatement(true, QStringLiteral("Companies"),
                                             {QStringLiteral("id"), QStringLiteral("name"),
                                              QStringLiteral("position"), QStringLiteral("searchName"),
                                              QStringLiteral("Subject_id")}),
                   {{QStringLiteral("id"), company.id},
                    {QStringLiteral("name"), company.name},
                    {QStringLiteral("position"), company.position},
                    {QStringLiteral("searchName"), company.searchName},
                    {QStringLiteral("Subject_id"), company.subjectId}},
                   QStringLiteral("Setting Profile.Company"), insertError);
}

// Runs the drops as one unit and stops at the first that fails, leaving before the commit.
// ProfileSchema is not among them: dropProfileSchema removes it separately.
bool ProfileDao::dropProfileTables()
{
    // A table never created is gone as well: only a drop that failed is an error.
    const QList<QPair<QString, const char *>> drops = {
        {QStringLiteral("DROP TABLE IF EXISTS Profile"), "Profile table remove ERROR"},
        {QStringLiteral("DROP TABLE IF EXISTS AvailableOrganization"), "AvailableOrganization table remove ERROR"},
        {QStringLiteral("DROP TABLE IF EXISTS Companies"), "Companies table remove ERROR"},
        {QStringLiteral("DROP TABLE IF EXISTS Subjects"), "Subjects table remove ERROR"},
    };
    SqlTransaction transaction;
    {
        QSqlQuery query;
        for (const auto &drop : drops) {
            if (!query.exec(drop.first)) {
                qWarning() << drop.second;
                return false;
            }
        }
    }
    return transaction.commit();
}

// Reads one row of Profile, then fills in the linked records with separate selects. None means
// either that the select failed or that no row is stored. As further rows are ignored, it relies
// on the tables being dropped before another profile is saved.
boost::optional<ProfileData> ProfileDao::getProfile()
{
    QSqlQuery query;
    if (!DaoQueries::exec(query, QStringLiteral("SELECT * FROM Profile"), {}, QStringLiteral("Getting Profile"),
                        selectError)
        || !query.next())
        return boost::none;

    // Holds the query by reference and reads the row it stands on at the time of the call, so it
    // must not be used after finish().
    const auto value = [&query](const char *column) { return ColumnIndexes::value(query, QLatin1String(column)); };
    const int subjectId = storedId(value("Subject_id"));
    const int companyId = storedId(value("Company_id"));

    ProfileData profile;
    profile.id = value("id").toInt();
    profile.email = value("email").toString();
    profile.firstName = value("firstName").toString();
    profile.lastName = value("lastName").toString();
    profile.actorPosition = value("actorPosition").toString();
    profile.middleName = value("middleName").toString();
    profile.phoneNumber = value("phoneNumber").toString();
    profile.avatar = value("avatar").toString();
    profile.selfPosition = value("selfPosition").toString();
    profile.snils = value("snils").toString();
    profile.workAddress = value("workAddress").toString();
    profile.homeAddress = value("homeAddress").toString();
    // Both positions come back with two values, so one that was saved empty returns as 0, 0 and
    // not as an empty list.
    profile.workGeo = {value("workGeoX").toDouble(), value("workGeoY").toDouble()};
    profile.homeGeo = {value("homeGeoX").toDouble(), value("homeGeoY").toDouble()};
    profile.lastSignInAt = value("lastSignInAt").toInt();
    profile.mask = value("mask").toBool();
    profile.timeOfReceipt = value("timeOfReceipt").toLongLong();
    profile.accountType = value("accountType").toString();
    profile.organizationUpdateAvailable = value("organizationUpdateAvailable").toBool();
    profile.organization = AvailableOrganization(value("organizationId").toInt(), value("organizationName").toString(),
                                                 value("organizationOgrn").toString(),
                                                 optionalText(value("organizationInn")));
    profile.subjectId = subjectId;
    profile.companyId = companyId;
    // The row is fully copied by now; the query is released before the lookups below run their own
    // selects.
    query.finish();

    // An id of -1 is looked up like any other; when no row matches, the helper gives a default
    // record, and that is what is assigned.
    profile.subject = getSubjectById(subjectId);
    profile.company = getCompanyById(companyId);
    profile.availableOrganizations = getAvailableOrganizations();
    return profile;
}

Subject ProfileDao::getSubjectById(int id)
{
    Subject subject;
    QSqlQuery query;
    const bool ok = query.prepare(QStringLiteral("SELECT * FROM Subjects WHERE id=:id"));
    query.bindValue(QStringLiteral(":id"), id);
    if (ok && query.exec() && query.next()) {
        subject = Subject(ColumnIndexes::value(query, QLatin1String("id")).toInt(),
                          ColumnIndexes::value(query, QLatin1String("name")).toString(),
                          ColumnIndexes::value(query, QLatin1String("position")).toInt(),
                          ColumnIndexes::value(query, QLatin1String("fullName")).toString(),
                          ColumnIndexes::value(query, QLatin1String("searchName")).toString());
    } else if (query.lastError().isValid()) {
        // An id without a row leaves no error behind and passes silently, while a failed prepare
        // or exec is logged. The caller gets a default Subject in both cases.
        DaoQueries::logFailure(QStringLiteral("Getting Profile.Subject"), selectError, query);
    }
    return subject;
}

Company ProfileDao::getCompanyById(int id)
{
    Company company;
    QSqlQuery query;
    const bool ok = query.prepare(QStringLiteral("SELECT * FROM Companies WHERE id=:id"));
    query.bindValue(QStringLiteral(":id"), id);
    if (ok && query.exec() && query.next()) {
        // Subject_id goes through a plain toInt, so a NULL would read as 0 here, unlike the -1
        // that storedId gives for the links of the profile row.
        company = Company(ColumnIndexes::value(query, QLatin1String("id")).toInt(),
                          ColumnIndexes::value(query, QLatin1String("name")).toString(),
                          ColumnIndexes::value(query, QLatin1String("position")).toInt(),
                          ColumnIndexes::value(query, QLatin1String("searchName")).toString(),
                          ColumnIndexes::value(query, QLatin1String("Subject_id")).toInt());
    } else if (query.lastError().isValid()) {
        DaoQueries::logFailure(QStringLiteral("Getting Profile.Company"), selectError, query);
    }
    return company;
}

// An empty list stands for no stored organizations as well as for a failed select, so getProfile
// still returns the profile in either case.
QList<AvailableOrganization> ProfileDao::getAvailableOrganizations()
{
    QList<AvailableOrganization> organizations;
    QSqlQuery query;
    if (!DaoQueries::exec(query, QStringLiteral("SELECT * FROM AvailableOrganization"), {},
                        QStringLiteral("Reading AvailableOrganization from local DB"), selectError))
        return organizations;
    const ColumnIndexes columns(query);
    while (query.next()) {
        organizations.append(AvailableOrganization(ColumnIndexes::value(query, QLatin1String("id")).toInt(),
                                                   ColumnIndexes::value(query, QLatin1String("name")).toString(),
                                                   ColumnIndexes::value(query, QLatin1String("ogrn")).toString(),
                                                   optionalText(ColumnIndexes::value(query, QLatin1String("inn")))));
    }
    return organizations;
}
