#pragma once

#include "network/RestApi.h"

class RestSender;

/** The sign-in, the external sign-in and the profile. */
class AccountEndpoints
{
public:
    template <typename... Values>
    using Success = RestApi::Success<Values...>;
    template <typename Value>
    using HandedOver = RestApi::HandedOver<Value>;

    explicit AccountEndpoints(RestSender &sender);

    void launchAuthRequest(const ServerCredentialsRequest &credentials,
                           const Success<ServerAgentDataResponse, ServerAgentDataHeaderResponse> &success,
                           const ErrorCallback &error);
    /** Starts the external sign-in: clears the transport's sign-in flag, and sets it on success. */
    void launchSierAuthRequest(const QString &clientKey, const SierAuthJsons &jsons, const QJsonObject &esiaUserInfo,
                               const Success<ServerAgentDataHeaderResponse> &success, const ErrorCallback &error);
    /**
     * Ends the external sign-in: asks the profile with the sign-in's own values, not the stored ones; the
     * transport's sign-in flag is cleared whatever the outcome.
     */
    void launchProfileSierSignInRequest(const AgentDataHeader &headers, const Success<ServerAgentDataResponse> &success,
                                        const ErrorCallback &error);
    void launchProfileRequest(const Success<ServerProfileResponse> &success, const ErrorCallback &error);
    void getProfileSchema(const Success<ProfileSchemaResponse> &success, const ErrorCallback &error);
    /** The profile fields go as the query, the avatar in the body. */
    void updateProfile(const UpdateProfileRequest &request, QHttpMultiPart *body,
                       const Success<ServerProfileResponse> &success, const ErrorCallback &error);
    void changePassword(const UpdatePasswordRequest &request, const Success<ServerProfileResponse> &success,
                        const ErrorCallback &error);
    /** The selfie goes with the given user's headers, who may not be stored yet. */
    void uploadSelfie(QHttpMultiPart *body, const AgentDataHeader &headers, const std::function<void()> &success,
                      const ErrorCallback &error);

private:
    RestSender &m_sender;
};
