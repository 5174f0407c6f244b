#pragma once

#include <QString>
#include <QVariant>

/**
 * Kind of a check-list component in the numbering the local database stores (upper-case names).
 * It differs from the server's numbering (ServerComponentType): DOCUMENT sits at 11 and there is no GUID.
 */
class ComponentType
{
public:
    enum Kind : int {
        ListSingleChoice = 1,
        InputInt = 2,
        InputFloat = 3,
        InputString = 4,
        ListMultipleChoice = 5,
        Geo = 6,
        WriteTrack = 7,
        Track = 8,
        Photo = 9,
        Video = 10,
        Document = 11,
        Date = 12,
        DateTime = 13,
        Time = 14,
        Polygon = 15,
        ChainManager = 16,
        Audio = 17,
        SingleChoicePhoto = 18,
        MultiChoicePhoto = 19,
        QrCode = 20,
        PaperTemplates = 21,
        Confirm = 22,
        Uin = 23,
        ExternalList = 24,
        ExternalCheckBox = 25,
        Address = 26,
        Unknown = 27,
    };

    ComponentType() = default;
    /** Keeps the value as given, also outside the table. */
    explicit ComponentType(int value) : m_value(value) {}

    /** Exact, case-sensitive database name; any other text gives 0. */
    static ComponentType fromString(const QString &name);
    static ComponentType fromVariant(const QVariant &name);

    int value() const { return m_value; }
    bool isValid() const { return m_value != 0; }

    /** The database name; empty for 0 and values outside the table. */
    QString toString() const;
    QVariant toVariant() const;
    /** The "type" of a file upload request. */
    QString toUploadType() const;
    /** The server word written for this kind into the execution progress. */
    QString toServerWord() const;

    /**
     * Whether an answer of this kind names files: the phone's file rows (photos, gallery pictures, video,
     * recordings, documents) or the server's rendered documents (printed forms). The one list that the join of two
     * copies, the settle after a send, the fetch again and every removal of media read.
     */
    bool namesFiles() const;
    /** Whether the files an answer of this kind names are file rows, listed by their ids in the list answer. */
    bool namesFileRows() const;
    /**
     * Whether the files an answer of this kind names are the server's rendered documents, listed in its text answer
     * as a JSON array of objects that carry each document's id: no file row holds them, and their ids are the server's.
     */
    bool namesDocuments() const;

    bool operator==(const ComponentType &other) const { return m_value == other.m_value; }
    bool operator!=(const ComponentType &other) const { return m_value != other.m_value; }
    bool operator<(const ComponentType &other) const { return m_value < other.m_value; }

private:
    int m_value = 0;
};
