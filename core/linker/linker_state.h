#pragma once

#include <QString>
#include <QStringList>
#include <array>

// What the author builds in the linker, kept for the project document: the stage list in
// order, the first stage and the transition table's rows as they stand (cells may be empty).
// The window writes each change here as it happens and shows it again when it opens.
struct LinkerWork
{
    static constexpr int kTransitionRows = 14; // the table's rows 1 to 14
    static constexpr int kTransitionCells = 3; // from stage, condition, to stage

    QStringList stages; // ListBox2
    QString firstStage; // LabeledEdit1
    std::array<std::array<QString, kTransitionCells>, kTransitionRows> transitions;

    friend bool operator==(const LinkerWork&, const LinkerWork&) = default;
};

// The linker's working data that outlives its window.
struct LinkerState
{
    // The search pattern of the last source listing; rebuilt before every listing.
    QString sourceMask;
    // The text of the condition keypad cell picked last; empty until one is picked.
    QString selectedCondition;
    // The entries of the last source listing (ListBox1), shown again by a reopened window;
    // the folder's contents, so not kept in the project document.
    QStringList sourceEntries;
    LinkerWork work; // kept in the project document
};

// The one process-wide instance.
LinkerState& linkerState();
