/*
 * Declares the asynchronous calls for listing injunctions and their violations, marking them
 * viewed or corrected, and managing the documents attached to a violation. Results come only
 * through the callbacks, and the sole state is the sender reference.
 */
#pragma once

#include "network/RestApi.h"

class RestSender;

/** Injunctions and violations, on the injunction server. */
class InjunctionEndpoints
{
public:
    template <typename... Values>
    using Success = RestApi::Success<Values...>;
    template <typename Value>
    using HandedOver = RestApi::HandedOver<Value>;

    /* The sender is not copied and must outlive this object. */
    explicit InjunctionEndpoints(RestSender &sender);

    void getInjunctionsList(const Success<QList<ServerInjunctionData>> &success, const ErrorCallback &error);
    void getViolations(const QString &injunctionId, const Success<QList<ServerViolationData>> &success,
                       const ErrorCallback &error);
    void setViewedToInjunction(const QString &injunctionId, const std::function<void()> &success,
                               const ErrorCallback &error);
    void confirmViolationFix(const QString &violationId, const Success<ServerViolationData> &success,
                             const ErrorCallback &error);
    /* Session has no default, so the caller must choose: Bound is aborted once the sign-in ends,
       Unbound passes whatever the session. */
    void addViolationAttachmentFile(const QString &violationId, QHttpMultiPart *body,
                                    const Success<ServerViolationDocumentData> &success, const ErrorCallback &error,
                                    InterceptingNetworkManager::Session session);
    /* Takes a document id, whereas adding a file takes the violation's. */
    void updateViolationAttachmentFile(const QString &documentId, const ServerAddDocumentRequest &request,
                                       const Success<ServerViolationDocumentData> &success, const ErrorCallback &error);
    void deleteViolationAttachmentFile(const QString &documentId, const std::function<void()> &success,
                                       const ErrorCallback &error);

private:
    RestSender &m_sender;
};
