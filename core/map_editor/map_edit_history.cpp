/*
 * Records changes to the map editor's state as snapshots on a Qt undo stack. A change runs first,
 * directly on the live state; then the states before and after it are compared, and a step is
 * pushed only when they differ. Undo and redo copy a snapshot back over that same live object,
 * which therefore has to outlive the history.
 */
#include "core/map_editor/map_edit_history.h"

#include "core/russian_plural.h"

#include <QUndoCommand>
#include <utility>

namespace {

// Puts the state as it was recorded back, but for the document last opened or saved, which
// stays unless the step opened it.
void putWork(MapEditorState& state, const MapEditorState& from, bool withDocument)
{
    // Moved out first because the assignment below overwrites every field, these three included.
    QString documentPath = std::move(state.documentPath);
    std::shared_ptr<const MapDocument> savedDocument = std::move(state.savedDocument);
    DocumentFileStamp documentStamp = std::move(state.documentStamp);
    state = from;
    if (!withDocument) {
        state.documentPath = std::move(documentPath);
        state.savedDocument = std::move(savedDocument);
        state.documentStamp = std::move(documentStamp);
    }
}

class WorkStep : public QUndoCommand
{
public:
    WorkStep(const QString& text, MapEditorState& state, MapEditorState before,
             MapEditorState after, bool opening)
        : QUndoCommand(text), state_(state), before_(std::move(before)), after_(std::move(after)),
          opening_(opening)
    {}

    void undo() override { putWork(state_, before_, opening_); }
    // QUndoStack::push() calls redo() at once, so the first call only sets the flag and later
    // calls restore after_.
    void redo() override
    {
        // The change itself ran already when the step was recorded.
        if (recorded_)
            putWork(state_, after_, opening_);
        recorded_ = true;
    }

private:
    MapEditorState& state_;
    const MapEditorState before_;
    const MapEditorState after_;
    const bool opening_;
    bool recorded_ = false;
};

} // namespace

MapEditHistory::MapEditHistory(MapEditorState& state, SameWork sameWork)
    : state_(state), sameWork_(std::move(sameWork))
{
    // QUndoStack takes a new limit only while it is empty, hence here, before the first push.
    stack_.setUndoLimit(kStepLimit);
}

void MapEditHistory::record(const QString& text, const std::function<void()>& change)
{
    recordStep(text, change, false);
}

void MapEditHistory::recordOpening(const QString& text, const std::function<void()>& change)
{
    recordStep(text, change, true);
}

void MapEditHistory::recordStep(const QString& text, const std::function<void()>& change,
                                bool opening)
{
    MapEditorState before = state_;
    change();
    // An opening counts as a step even when the work is equal, since undoing it has to bring back
    // the earlier document. savedDocument is compared by pointer, not by content.
    const bool documentChanged = opening && (before.documentPath != state_.documentPath ||
                                             before.savedDocument != state_.savedDocument);
    if (sameWork_(before, state_) && !documentChanged)
        return;
    // The stack owns the step and deletes the undone steps it replaces.
    stack_.push(new WorkStep(text, state_, std::move(before), state_, opening));
}

QString paintedCellsStepText(int cells)
{
    return QStringLiteral("покраска %1")
        .arg(countedNoun(
            cells, {QStringLiteral("клетки"), QStringLiteral("клеток"), QStringLiteral("клеток")}));
}
