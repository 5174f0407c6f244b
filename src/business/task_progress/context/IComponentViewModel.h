#pragma once

/**
 * What the execution context asks of a component view model on screen. The view models live above
 * the engine; the context owns them through this face and never needs their classes.
 */
class IComponentViewModel
{
public:
    virtual ~IComponentViewModel() = default;

    virtual bool isRequired() const = 0;
    /** The held answer may stand: required and empty is not, optional and empty is. */
    virtual bool isValid() const = 0;
    virtual bool isReadOnlyLiveData() const = 0;
    virtual void updateErrorMessage() = 0;
};
