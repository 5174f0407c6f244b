#include "SignRequestDbItem.h"

SignRequestItem toSignRequest(const SignRequestDbItem &request)
{
    if (request.journalId == -1) {
        const ComponentIdItem key(request.componentId, request.chainId, request.answeredPosition, request.questionId,
                                  request.executionId, QString());
        return SignRequestItem(key, request.id, request.status);
    }
    return SignRequestItem(request.id, request.status, request.appealId, request.journalId);
}
