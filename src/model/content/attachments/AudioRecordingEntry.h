#pragma once

#include "model/content/attachments/ComponentIdItem.h"

#include <QString>

/**
 * A recording under way, kept from its start until its file is attached to its component or refused with a
 * word to the inspector: a run that ends before either leaves it for the next start.
 */
struct AudioRecordingEntry
{
    ComponentIdItem key;
    QString filePath;
    /** The name the recording account's data is set aside under (its shelf key); empty without a sign-in. */
    QString account;

    bool operator==(const AudioRecordingEntry &other) const
    {
        return key == other.key && filePath == other.filePath && account == other.account;
    }
};
