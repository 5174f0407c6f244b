/*
 * Defines the numeric types shared by the property, package and transaction code. The enums have
 * fixed underlying types, so a number from the service that has no name here can still be held and
 * passed on.
 */
#pragma once

#include <QFlags>
#include <QMetaType>

/**
 * The package manager's own numbers, passed through unchanged; only the values the client looks at
 * are named.
 */
namespace PackageKitAdaptor {

enum Filter : quint32 {
    FilterUnknown = 0x1,
    // No restriction.
    FilterNone = 0x2,
};
Q_DECLARE_FLAGS(Filters, Filter)

enum Group : quint64 { GroupUnknown = 0 };
using Groups = quint64;

// This enum and Roles are 64 bits wide, so a mask with bits above the 32nd is kept whole.
enum Role : quint64 { RoleUnknown = 0 };
using Roles = quint64;

enum Network : quint32 { NetworkUnknown = 0 };

enum Info : quint32 {
    InfoUnknown = 0,
    InfoInstalled = 1,
    InfoAvailable = 2,
};

enum Error : quint32 { ErrorUnknown = 0 };

enum Exit : quint32 {
    ExitUnknown = 0,
    ExitSuccess = 1,
    ExitFailed = 2,
};

} // namespace PackageKitAdaptor

// Lets two Filter values joined with | give Filters instead of a plain integer.
Q_DECLARE_OPERATORS_FOR_FLAGS(PackageKitAdaptor::Filters)
Q_DECLARE_METATYPE(PackageKitAdaptor::Filter)
Q_DECLARE_METATYPE(PackageKitAdaptor::Filters)
Q_DECLARE_METATYPE(PackageKitAdaptor::Group)
Q_DECLARE_METATYPE(PackageKitAdaptor::Role)
Q_DECLARE_METATYPE(PackageKitAdaptor::Network)
Q_DECLARE_METATYPE(PackageKitAdaptor::Info)
Q_DECLARE_METATYPE(PackageKitAdaptor::Error)
Q_DECLARE_METATYPE(PackageKitAdaptor::Exit)
