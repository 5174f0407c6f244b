#include "interactors/injunctions/InjunctionsListInteractor.h"

#include "api/documents/ServerAddDocumentRequest.h"
#include "api/injunctions/ServerInjunctionData.h"
#include "api/injunctions/ServerViolationData.h"
#include "api/injunctions/ServerViolationDocumentData.h"
#include "network/ApiRepository.h"
#include "storage/media/FilePathsRepository.h"

InjunctionsListInteractor::InjunctionsListInteractor(ApiRepository *api, FilePathsRepository *filePaths)
    : m_api(api)
    , m_filePaths(filePaths)
{
}

void InjunctionsListInteractor::loadInjunctions(const std::function<void(const QList<ServerInjunctionData> &)> &onOk,
                                                const ErrorCallback &onError)
{
    m_api->getInjunctionsList(onOk, onError);
}

void InjunctionsListInteractor::loadViolations(const QString &injunctionId,
                                               const std::function<void(const QList<ServerViolationData> &)> &onOk,
                                               const ErrorCallback &onError)
{
    m_api->getViolations(injunctionId, onOk, onError);
}

void InjunctionsListInteractor::confirmViolationFix(const QString &violationId,
                                                    const std::function<void(const ServerViolationData &)> &onOk,
                                                    const ErrorCallback &onError)
{
    m_api->confirmViolationFix(violationId, onOk, onError);
}

void InjunctionsListInteractor::addComment(const QString &violationId, const QString &text,
                                           const DocumentCallback &onOk, const ErrorCallback &onError)
{
    m_api->addViolationComment(violationId, text, onOk, onError);
}

void InjunctionsListInteractor::addAttachment(const QString &violationId, const QString &filePath,
                                              const QString &description,
                                              const boost::optional<ServerGeometryData> &geometry,
                                              const DocumentCallback &onOk, const ErrorCallback &onError)
{
    m_api->addViolationAttachmentFile(violationId, ServerAddDocumentRequest(description, filePath, geometry), onOk,
                                      onError);
}

void InjunctionsListInteractor::editComment(const QString &documentId, const QString &text,
                                            const DocumentCallback &onOk, const ErrorCallback &onError)
{
    m_api->updateViolationAttachmentFile(documentId, ServerAddDocumentRequest(text, QString(), boost::none), onOk,
                                         onError);
}

void InjunctionsListInteractor::removeAttachment(const QString &documentId, const std::function<void()> &onOk,
                                                 const ErrorCallback &onError)
{
    m_api->deleteViolationAttachmentFile(documentId, onOk, onError);
}

void InjunctionsListInteractor::setInjunctionViewed(const QString &injunctionId, const std::function<void()> &onOk,
                                                    const ErrorCallback &onError)
{
    m_api->setViewedToInjunction(injunctionId, onOk, onError);
}

QString InjunctionsListInteractor::newViolationAttachmentPath(const QString &injunctionId, const QString &violationId,
                                                              const QString &extension) const
{
    return m_filePaths->violationPhotoFilePath(injunctionId, violationId, extension);
}
