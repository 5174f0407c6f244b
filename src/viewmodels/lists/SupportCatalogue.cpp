/*
 * Linear searches by id; the result points into the list or project passed in, so it must not
 * outlive or be used after changes to it.
 */
#include "viewmodels/lists/SupportCatalogue.h"

const SupportProject *findSupportProject(const QList<SupportProject> &projects, int projectId)
{
    for (const SupportProject &project : projects) {
        if (project.id == projectId)
            return &project;
    }
    return nullptr;
}

const SupportTopic *findSupportTopic(const SupportProject &project, int topicId)
{
    for (const SupportTopic &topic : project.topics) {
        if (topic.id == topicId)
            return &topic;
    }
    return nullptr;
}
