#pragma once

/**
 * What applying conditions did: whether they changed a component, and whether every change they made was
 * stored. A change not stored still shows on the screen, but the stored answers do not hold it.
 */
struct ConditionsOutcome
{
    bool changed = false;
    bool stored = true;
};
