#pragma once

class ExecutionContext;
class LocalStorage;

/** The marks that promise an execution to the background queue, with where a notice submission goes. */
class ReadyToSendMarks
{
public:
    ReadyToSendMarks(LocalStorage *storage, ExecutionContext *context);

    /** What TaskProgressInteractor::updateExecutionState promises. */
    [[nodiscard]] bool updateExecutionState(int executionId, bool isReadyToSend);
    /** What TaskProgressInteractor::clearReadyToSend promises. */
    void clearReadyToSend(int executionId);

private:
    LocalStorage *m_storage;
    ExecutionContext *m_context;
};
