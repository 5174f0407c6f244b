#pragma once

#include "api/support/SupportProject.h"

#include <QList>

// Lookups in the support catalogue: the first entry with the id, in catalogue order, or null.
const SupportProject *findSupportProject(const QList<SupportProject> &projects, int projectId);
const SupportTopic *findSupportTopic(const SupportProject &project, int topicId);
