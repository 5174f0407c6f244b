#pragma once

#include "storage/database/MigrationInterface.h"

/**
 * Version 7: an attachment row's id is never given out twice. The table is rebuilt with AUTOINCREMENT,
 * so that the largest id ever stored is kept even once its row is deleted, and a file added after a
 * removal never takes the removed file's id while its upload may still be recorded against it.
 */
class Migration_FileAttachmentIds : public MigrationInterface
{
public:
    int version() const override;
    MigrationStatements statements() const override;
};
