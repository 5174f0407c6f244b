#pragma once

#include "network/RestApi.h"

class RestSender;

/** Signing requests, the identity look-up and document files. */
class SigningEndpoints
{
public:
    template <typename... Values>
    using Success = RestApi::Success<Values...>;
    template <typename Value>
    using HandedOver = RestApi::HandedOver<Value>;

    explicit SigningEndpoints(RestSender &sender);

    void sendSignDocumentsRequest(const ServerSignDocumentsRequest &request,
                                  const Success<ServerSignDocumentsResponse> &success, const ErrorCallback &error,
                                  InterceptingNetworkManager::Session session);
    void getSignRequestState(int signRequestId, const Success<ServerSignDocumentsResponse> &success,
                             const ErrorCallback &error);
    void getSignRequestSigners(const QString &ogrn, const Success<QList<ServerSignSignersResponse>> &success,
                               const ErrorCallback &error);
    /** Starts the look-up; success receives its envelope id. */
    void findEsiaOidByActorInfo(const ServerActorEsiaOidRequest &request, const Success<int> &success,
                                const ErrorCallback &error);
    /** Success receives the id found, or -1 while the server has no result. */
    void getEsiaOidFindStatus(int envelopeId, const Success<int> &success, const ErrorCallback &error);
    void getDocumentFile(int documentFileId, const Success<ServerDocumentFileJournalData> &success,
                         const ErrorCallback &error);

private:
    RestSender &m_sender;
};
