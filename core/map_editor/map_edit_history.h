#pragma once

#include "core/map_editor/map_editor_state.h"

#include <QString>
#include <QUndoStack>
#include <functional>
#include <memory>

// The undo and redo of the map editor's work. Each step keeps the state as it was before and
// after one change (copies share the map and palette tables until they differ, so a step costs
// what it changed); undoing or redoing puts the work of the state back and never touches a
// file. The whole state comes back as it was, the picked tile included, but for the document
// last opened or saved, which stays (the files on disk are as they are), except that undoing
// an opening brings back the document open before it. The window's title marks unsaved work
// by comparing the work with the document saved, so undoing back to the saved work removes
// the mark.
class MapEditHistory
{
public:
    // Whether two states hold the same work (the work as its map document shows it).
    using SameWork = std::function<bool(const MapEditorState&, const MapEditorState&)>;

    MapEditHistory(MapEditorState& state, SameWork sameWork);

    // Runs change on the state and records it as one step named text ("покраска клетки"),
    // when the work differs after it. A change that raises records nothing. An opening
    // records its document too (see above).
    void record(const QString& text, const std::function<void()>& change);
    void recordOpening(const QString& text, const std::function<void()>& change);

    bool canUndo() const { return stack_.canUndo(); }
    bool canRedo() const { return stack_.canRedo(); }
    void undo() { stack_.undo(); }
    void redo() { stack_.redo(); }
    // What undo and redo would do, named as recorded; empty when there is nothing.
    QString undoText() const { return stack_.undoText(); }
    QString redoText() const { return stack_.redoText(); }
    int count() const { return stack_.count(); }

    // Forgets every step (a new run of the work).
    void clear() { stack_.clear(); }

    // The most steps kept; the oldest go first.
    static constexpr int kStepLimit = 100;

private:
    void recordStep(const QString& text, const std::function<void()>& change, bool opening);

    MapEditorState& state_;
    SameWork sameWork_;
    QUndoStack stack_;
};

// Texts of the steps for the undo and redo buttons: "покраска 12 клеток".
QString paintedCellsStepText(int cells);
