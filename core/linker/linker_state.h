#pragma once

#include <QString>
#include <QStringList>
#include <array>

// A row of the transition table as it stands; cells may be empty.
struct Transition
{
    QString fromStage;
    QString condition;
    QString toStage;
};
inline constexpr int kTransitionRows = 14;

// The linker's working data that outlives its window: the listing's mask, the condition picked
// last, and the stage list, first stage and transition table the game is built from.
struct LinkerState
{
    // The search pattern of the last source listing; rebuilt before every listing.
    QString sourceMask;
    // The text of the condition keypad cell picked last; empty until one is picked.
    QString selectedCondition;

    // The author's work, which the game is built from.
    QStringList stages;                                  // the stage list, in order
    QString firstStage;                                  // «первый этап»
    std::array<Transition, kTransitionRows> transitions; // rows 1..14 of the table
};

// The one process-wide instance.
LinkerState& linkerState();
