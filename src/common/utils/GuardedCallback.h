#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

/** A callback that runs the member on the object, and does nothing once the object is gone. */
template <typename Object, typename... Args>
std::function<void(Args...)> guarded(Object *object, void (Object::*member)(Args...))
{
    QPointer<Object> guard(object);
    return [guard, member](Args... args) {
        if (guard)
            (guard.data()->*member)(args...);
    };
}
