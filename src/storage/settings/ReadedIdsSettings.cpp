/*
 * Keeps a growing list of ids as a settings array at the top level of the file, in the order they
 * were added; an id added twice is there twice.
 */
#include "ReadedIdsSettings.h"

#include "common/constants/SettingsKeys.h"

bool ReadedIdsSettings::addReadedId(int id)
{
    auto settings = openFile();
    const int size = settings->beginReadArray(SettingsKeys::readedIdsArray);
    settings->endArray();
    settings->beginWriteArray(SettingsKeys::readedIdsArray);
    // With 3 ids stored, the new one takes index 3; endArray then records a size of 4, because
    // beginWriteArray was given none.
    settings->setArrayIndex(size);
    settings->setValue(SettingsKeys::ReadedIds::id, id);
    settings->endArray();
    return settings.commit();
}

QList<int> ReadedIdsSettings::readedIds() const
{
    auto settings = openFile();
    const int size = settings->beginReadArray(SettingsKeys::readedIdsArray);
    QList<int> ids;
    ids.reserve(size);
    for (int index = 0; index < size; ++index) {
        settings->setArrayIndex(index);
        ids.append(settings->value(SettingsKeys::ReadedIds::id, 0).toInt());
    }
    settings->endArray();
    return ids;
}
