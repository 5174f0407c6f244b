#pragma once

#include "model/kinds/ComponentType.h"

#include <QJsonValue>
#include <QString>
#include <QVariant>

/**
 * Kind of a check-list component in the server's numbering, behind the lower-case words of its JSON.
 * It crosses into the database numbering (ComponentType) only through the upper-case type name.
 */
class ServerComponentType
{
public:
    enum Kind : int {
        List = 1,
        Int = 2,
        Float = 3,
        Text = 4,
        CheckBox = 5,
        Geo = 6,
        RecordTrack = 7,
        Track = 8,
        Gallery = 9,
        Video = 10,
        Date = 11,
        DateTime = 12,
        Time = 13,
        Polygon = 14,
        ChainManager = 15,
        Audio = 16,
        ListGallery = 17,
        CheckBoxGallery = 18,
        Document = 19,
        QrCode = 20,
        PaperTemplate = 21,
        Confirm = 22,
        Uin = 23,
        ExternalList = 24,
        ExternalCheckBox = 25,
        Address = 26,
        Guid = 27,
        Unknown = 28,
    };

    ServerComponentType() = default;
    /** Keeps the value as given, also outside the table. */
    explicit ServerComponentType(int value) : m_value(value) {}

    /** Exact, case-sensitive server word; any other text gives 0. */
    static ServerComponentType fromString(const QString &word);
    /** A non-string JSON value gives 0, never its number. */
    static ServerComponentType fromJson(const QJsonValue &word);
    static ServerComponentType fromVariant(const QVariant &word);

    int value() const { return m_value; }
    /** True for every value but 0, also outside the table. */
    bool isValid() const { return m_value != 0; }

    /** The upper-case type name; empty outside 1 to 28. */
    QString toTypeName() const;
    /** The server word, the one fromString reads back; empty outside 1 to 28. */
    QString toString() const;
    QVariant toVariant() const;
    /** The database kind of the same component; 0 for "guid" and values outside the table. */
    ComponentType toComponentType() const;

    bool operator==(const ServerComponentType &other) const { return m_value == other.m_value; }
    bool operator!=(const ServerComponentType &other) const { return m_value != other.m_value; }
    bool operator<(const ServerComponentType &other) const { return m_value < other.m_value; }

private:
    int m_value = 0;
};
