/*
 * Builds a support issue from a server reply, including its attachments and history. fromJson
 * collects the two nested lists first and then passes everything to the long constructor in one
 * call. Times become display text through issueDateText, which IssueChange uses too, so an issue
 * and its history show times alike.
 */
#include "IssueItem.h"

#include "api/documents/ServerAttachmentData.h"

#include <QJsonArray>
#include <QJsonValue>

// Many neighbouring parameters share a type, so the compiler does not notice swapped arguments.
// Note that updatedAt comes before createdAt, and stateName before stateColor.
IssueItem::IssueItem(int id, int supportProjectId, int supportTopicId, const QString &ticket, int stateId,
                     const QString &stateName, const QString &stateColor, const QString &updatedAt,
                     const QString &createdAt, int count, const QString &appVersion, const QString &osVersion,
                     const QString &device, const QString &uniqueToken, const QString &email,
                     const QString &phoneNumber, const QString &telegram, const QString &description,
                     const QList<SupportAttachmentItem> &attachments, const QList<IssueChange> &changes)
    : id(id)
    , supportProjectId(supportProjectId)
    , supportTopicId(supportTopicId)
    , ticket(ticket)
    , stateId(stateId)
    , stateName(stateName)
    , stateColor(stateColor)
    , updatedAt(updatedAt)
    , createdAt(createdAt)
    , count(count)
    , appVersion(appVersion)
    , osVersion(osVersion)
    , device(device)
    , uniqueToken(uniqueToken)
    , email(email)
    , phoneNumber(phoneNumber)
    , telegram(telegram)
    , description(description)
    , attachments(attachments)
    , changes(changes)
{
}

IssueItem IssueItem::fromJson(const QJsonObject &json)
{
    // A missing key, a fraction or a numeric text gives 0, so an id of 0 can mean that none was
    // sent.
    const auto number = [&json](const char *key) { return json.value(QLatin1String(key)).toInt(0); };
    const auto text = [&json](const char *key) { return json.value(QLatin1String(key)).toString(); };

    QList<SupportAttachmentItem> attachments;
    const QJsonArray attachmentArray = json.value(QLatin1String("attachments")).toArray();
    attachments.reserve(attachmentArray.size());
    for (const QJsonValue &element : attachmentArray) {
        const ServerAttachmentData reply = ServerAttachmentData::fromJson(element.toObject());
        // Only the id and the url are taken from the reply; the text between them is left empty.
        attachments.append(SupportAttachmentItem(reply.id, QString(), reply.url));
    }

    // Entries stay in the server's order; nothing is sorted or dropped here.
    QList<IssueChange> changes;
    const QJsonArray changeArray = json.value(QLatin1String("issue_changes")).toArray();
    changes.reserve(changeArray.size());
    for (const QJsonValue &element : changeArray)
        changes.append(IssueChange::fromJson(element.toObject()));

    // The arguments follow the constructor's order, not the reply's; check both when adding a
    // field.
    return IssueItem(number("id"), number("support_project_id"), number("support_topic_id"), text("ticket"),
                     number("state_id"), text("state_name"), text("state_color"),
                     issueDateText(json.value(QLatin1String("updated_at"))),
                     issueDateText(json.value(QLatin1String("created_at"))), number("_count"), text("app_varsion"),
                     text("os_version"), text("device"), text("unique_token"), text("email"), text("phone_number"),
                     text("telegram"), text("description"), attachments, changes);
}

// Compares every field, so a new member must be added here too, or changes to it go unnoticed.
// Times are compared as formatted text: a difference that the short format does not show counts as
// equal.
bool IssueItem::operator==(const IssueItem &other) const
{
    return id == other.id && supportProjectId == other.supportProjectId && supportTopicId == other.supportTopicId
        && ticket == other.ticket && stateId == other.stateId && stateName == other.stateName
        && stateColor == other.stateColor && updatedAt == other.updatedAt && createdAt == other.createdAt
        && count == other.count && appVersion == other.appVersion && osVersion == other.osVersion
        && device == other.device && uniqueToken == other.uniqueToken && email == other.email
        && phoneNumber == other.phoneNumber && telegram == other.telegram && description == other.description
        && attachments == other.attachments && changes == other.changes;
}
