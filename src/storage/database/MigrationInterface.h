#pragma once

#include <QPair>
#include <QStringList>

/** The statements of one migration: first those that bring the schema up, then those that take it back. */
using MigrationStatements = QPair<QStringList, QStringList>;

/** One numbered step of the database schema; a new step gets the next version number. */
class MigrationInterface
{
public:
    virtual ~MigrationInterface() = default;

    virtual int version() const = 0;
    virtual MigrationStatements statements() const = 0;
};
