#pragma once

class QNetworkRequest;

/** Adds the headers that every request of a manager must carry. */
class IRequestInterceptor
{
public:
    virtual void intercept(QNetworkRequest &request) = 0;

protected:
    // Interceptors belong to the composition root and are never deleted through this interface.
    ~IRequestInterceptor() = default;
};
