/*
 * Creates the one editor state on first use and shares it by reference.
 */
#include "core/engine_editor/engine_editor_state.h"

EngineEditorState& engineEditorState()
{
    static EngineEditorState state;
    return state;
}
