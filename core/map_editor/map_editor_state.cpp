/*
 * Holds the single state object, built on the first call.
 */
#include "core/map_editor/map_editor_state.h"

MapEditorState& mapEditorState()
{
    static MapEditorState state;
    return state;
}
