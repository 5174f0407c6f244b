/*
 * Sorts failures in two steps: causeOfStatus() maps an HTTP status to a cause, and kindOf() maps a
 * cause to what can be done about it. The kind follows from the cause alone; the stored status
 * plays no part in it.
 */
#include "NetworkFailure.h"

NetworkFailure::NetworkFailure(const QString &text, Cause cause, int status)
    : text(text)
    , cause(cause)
    , status(status)
{
}

NetworkFailure::Kind NetworkFailure::kindOf(Cause cause)
{
    // There is no default label, so a compiler that checks enum switches can point out a cause
    // added without a kind.
    switch (cause) {
    case ClientRefusal:
    case NotConfirmed:
        return Refused;
    case Unsendable:
    case Unaddressable:
    case FileMissing:
    case TaskGone:
    case NotStored:
        return ForInspector;
    case NewerOnServer:
    case MayBeOwnOnServer:
        return NewerCopy;
    case NoConnection:
    case ConnectionLost:
    case Unreachable:
    case Stalled:
    case Redirected:
    case TooLarge:
    case Unreadable:
    case ServerFault:
    case TooManyRequests:
    case AuthenticationRequired:
    case RequestTimeout:
    case AccountChanged:
    case Other:
    case Busy:
    case DeviceFault:
        break;
    }
    // Whatever does not say the server refused the work is left to a later try: nothing is given up on a guess.
    return Mendable;
}

NetworkFailure::Cause NetworkFailure::causeOfStatus(int status)
{
    if (status >= 500 && status <= 599)
        return ServerFault;
    // Taken out before the general 4xx test: 429 stays Mendable, while 404 falls through to
    // ClientRefusal and so is Refused.
    switch (status) {
    case 401:
        return AuthenticationRequired;
    case 408:
        return RequestTimeout;
    case 429:
        return TooManyRequests;
    default:
        break;
    }
    if (status >= 400 && status <= 499)
        return ClientRefusal;
    return Other;
}
