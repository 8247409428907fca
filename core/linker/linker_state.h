#pragma once

#include <QString>

// The linker's working data that outlives its window: the lists and the transition table
// belong to the window and are lost with it, these two are not.
struct LinkerState
{
    // The search pattern of the last source listing; rebuilt before every listing.
    QString sourceMask;
    // The text of the condition keypad cell picked last; empty until one is picked.
    QString selectedCondition;
};

// The one process-wide instance.
LinkerState& linkerState();
