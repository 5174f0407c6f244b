#pragma once

/** What became of the answers an execution held on the phone when the server's content of it was stored. */
struct ServerCopy
{
    /**
     * The execution held nothing the server has not taken: the server's answers replaced the phone's rows, and
     * the next build starts from them.
     */
    bool taken = false;
    /**
     * The execution holds unsent work, so its rows stay, and the server's answers are not those it gave the last
     * time: the inspector is to be told that the server holds other answers.
     */
    bool passedOver = false;
};
