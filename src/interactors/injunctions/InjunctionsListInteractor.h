#pragma once

#include "model/common/ServerGeometryData.h"

#include <boost/optional.hpp>

#include <QList>
#include <QString>

#include <functional>

class ApiRepository;
class FilePathsRepository;
struct ServerInjunctionData;
struct ServerViolationData;
struct ServerViolationDocumentData;

/**
 * The injunction screens' road to the server: injunctions, their violations, and the comments and
 * files that show a violation fixed. Keeps nothing; every callback gets what the REST client gives.
 */
class InjunctionsListInteractor
{
public:
    using ErrorCallback = std::function<void(const QString &message)>;
    using DocumentCallback = std::function<void(const ServerViolationDocumentData &document)>;

    InjunctionsListInteractor(ApiRepository *api, FilePathsRepository *filePaths);
    virtual ~InjunctionsListInteractor() = default;

    void loadInjunctions(const std::function<void(const QList<ServerInjunctionData> &)> &onOk,
                         const ErrorCallback &onError);
    void loadViolations(const QString &injunctionId,
                        const std::function<void(const QList<ServerViolationData> &)> &onOk,
                        const ErrorCallback &onError);
    /** onOk gets the violation as the server returns it. */
    void confirmViolationFix(const QString &violationId, const std::function<void(const ServerViolationData &)> &onOk,
                             const ErrorCallback &onError);

    void addComment(const QString &violationId, const QString &text, const DocumentCallback &onOk,
                    const ErrorCallback &onError);
    /** A file that cannot be opened is reported through onError and nothing is sent. */
    void addAttachment(const QString &violationId, const QString &filePath, const QString &description,
                       const boost::optional<ServerGeometryData> &geometry, const DocumentCallback &onOk,
                       const ErrorCallback &onError);
    /** Changes only the text: no file and no coordinates go with it. */
    void editComment(const QString &documentId, const QString &text, const DocumentCallback &onOk,
                     const ErrorCallback &onError);
    void removeAttachment(const QString &documentId, const std::function<void()> &onOk, const ErrorCallback &onError);

    void setInjunctionViewed(const QString &injunctionId, const std::function<void()> &onOk,
                             const ErrorCallback &onError);

    /** A free path in the violation's upload folder for a new photo or video; the folder is made. */
    QString newViolationAttachmentPath(const QString &injunctionId, const QString &violationId,
                                       const QString &extension) const;

private:
    ApiRepository *m_api;
    FilePathsRepository *m_filePaths;
};
