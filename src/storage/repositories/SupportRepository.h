/*
 * Holds three separate values that are written nowhere else from here and end with the object. The
 * getters return copies, so a changed list counts only after its setter is called.
 */
#pragma once

#include "api/support/IssueItem.h"
#include "api/support/SupportProject.h"

#include <QList>

#include <boost/optional.hpp>

/** The support projects, the user's issues and the open issue, kept in memory while the program runs. */
class SupportRepository
{
public:
    QList<SupportProject> dimensions() const { return m_dimensions; }
    void setDimensions(const QList<SupportProject> &dimensions) { m_dimensions = dimensions; }

    QList<IssueItem> issues() const { return m_issues; }
    void setIssues(const QList<IssueItem> &issues) { m_issues = issues; }

    /* Kept apart from the issues list: setIssues does not refresh it, and none means that no issue
       is open. */
    boost::optional<IssueItem> currentIssue() const { return m_currentIssue; }
    void setCurrentIssue(const boost::optional<IssueItem> &issue) { m_currentIssue = issue; }

    /* A field added later must be reset here too, or it would outlive the clearing. */
    void clear()
    {
        m_dimensions.clear();
        m_issues.clear();
        m_currentIssue = boost::none;
    }

private:
    QList<SupportProject> m_dimensions;
    QList<IssueItem> m_issues;
    boost::optional<IssueItem> m_currentIssue;
};
