#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

/** One choosable value of an external list, as the pages show it. */
struct EntityValueItem
{
    Q_GADGET
    Q_PROPERTY(QVariant id MEMBER id)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(int position MEMBER position)
    Q_PROPERTY(bool isChecked MEMBER isChecked)
    Q_PROPERTY(bool readOnly MEMBER readOnly)

public:
    /** A number or a text, as the server sent it; the int 0 by default, never an invalid variant. */
    QVariant id = QVariant(0);
    QString title;
    int position = 0;
    bool isChecked = false;
    bool readOnly = false;

    EntityValueItem() = default;
    EntityValueItem(const QVariant &id, const QString &title, int position, bool isChecked, bool readOnly)
        : id(id)
        , title(title)
        , position(position)
        , isChecked(isChecked)
        , readOnly(readOnly)
    {
    }
    // Photo values share a list with plain ones through base pointers.
    virtual ~EntityValueItem() = default;
    EntityValueItem(const EntityValueItem &) = default;
    EntityValueItem &operator=(const EntityValueItem &) = default;

    bool operator==(const EntityValueItem &other) const
    {
        return id == other.id && title == other.title && position == other.position
            && isChecked == other.isChecked && readOnly == other.readOnly;
    }
    bool operator!=(const EntityValueItem &other) const { return !(*this == other); }
};

Q_DECLARE_METATYPE(EntityValueItem)
