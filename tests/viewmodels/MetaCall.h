#pragma once

#include <QAbstractItemModel>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <array>

// Calls and reads view models the way the QML engine does: by name, through the meta-object.
namespace MetaCall {

namespace detail {
inline bool convertTo(QVariant &value, int type, bool exact)
{
    if (value.userType() == type)
        return true;
    if (exact)
        return false;
    if (QMetaType::typeFlags(type) & QMetaType::IsEnumeration) {
        bool ok = false;
        const int number = value.toInt(&ok);
        value = QVariant(type, &number);
        return ok;
    }
    return value.convert(type);
}
} // namespace detail

/**
 * Invokes the invokable method or slot `name` with these arguments; overloads are told apart by
 * count and type, exact types first. The result is an invalid value for a void method or no match.
 */
inline QVariant invoke(QObject *object, const char *name, const QVariantList &arguments = {}, bool *found = nullptr)
{
    // Known by name only once registered; QML's engine registers the sequence types it converts.
    qRegisterMetaType<QList<int>>();
    const QMetaObject *meta = object->metaObject();
    for (const bool exact : {true, false}) {
        for (int i = meta->methodCount() - 1; i >= 0; --i) {
            const QMetaMethod method = meta->method(i);
            if (method.name() != name || method.parameterCount() != arguments.size()
                || method.methodType() == QMetaMethod::Signal)
                continue;
            QVariantList values = arguments;
            bool fits = true;
            for (int p = 0; p < values.size() && fits; ++p)
                fits = method.parameterType(p) == QMetaType::QVariant
                    || detail::convertTo(values[p], method.parameterType(p), exact);
            if (!fits)
                continue;
            const QList<QByteArray> typeNames = method.parameterTypes();
            std::array<QGenericArgument, 10> args;
            for (int p = 0; p < values.size(); ++p)
                args[p] = method.parameterType(p) == QMetaType::QVariant
                    ? QGenericArgument("QVariant", &values.at(p))
                    : QGenericArgument(typeNames.at(p).constData(), values.at(p).constData());
            const int returnType = method.returnType();
            if (returnType == QMetaType::UnknownType)
                qWarning("Return type %s of %s is not registered", method.typeName(), name);
            void *storage = returnType != QMetaType::Void ? QMetaType::create(returnType) : nullptr;
            QGenericReturnArgument returned;
            if (storage)
                returned = QGenericReturnArgument(method.typeName(), storage);
            method.invoke(object, Qt::DirectConnection, returned, args[0], args[1], args[2], args[3], args[4],
                          args[5], args[6], args[7], args[8], args[9]);
            QVariant result;
            if (storage) {
                result = QVariant(returnType, storage);
                QMetaType::destroy(returnType, storage);
            }
            if (found)
                *found = true;
            return result;
        }
    }
    if (found)
        *found = false;
    qWarning("No method %s with %d arguments", name, int(arguments.size()));
    return QVariant();
}

/** An enumeration value returned through the meta-object, as its number. */
inline int enumValue(const QVariant &value)
{
    return value.isValid() ? *static_cast<const int *>(value.constData()) : -1;
}

/** A row's value of the role that QML names `role`. */
inline QVariant role(const QAbstractItemModel *model, int row, const QByteArray &role)
{
    const int number = model->roleNames().key(role, -1);
    return model->data(model->index(row, 0), number);
}

/** The values of a named role, row by row. */
inline QVariantList column(const QAbstractItemModel *model, const QByteArray &roleName)
{
    QVariantList values;
    for (int row = 0; row < model->rowCount(); ++row)
        values.append(role(model, row, roleName));
    return values;
}

/** The lines a page reads of a view model: each property as "name=value", then each row's roles as "row.role=value". */
inline QStringList readAll(const QObject *page)
{
    QStringList text;
    const QMetaObject *meta = page->metaObject();
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        text << QStringLiteral("%1=%2").arg(QLatin1String(property.name()), property.read(page).toString());
    }
    if (const auto *model = qobject_cast<const QAbstractItemModel *>(page)) {
        const QHash<int, QByteArray> roles = model->roleNames();
        for (int row = 0; row < model->rowCount(); ++row) {
            for (auto role = roles.cbegin(); role != roles.cend(); ++role)
                text << QStringLiteral("%1.%2=%3")
                            .arg(row)
                            .arg(QString::fromLatin1(role.value()),
                                 model->data(model->index(row, 0), role.key()).toString());
        }
    }
    return text;
}

} // namespace MetaCall
