/*
 * Holds the linker's data in one function-local static, built on first call.
 */
#include "core/linker/linker_state.h"

LinkerState& linkerState()
{
    static LinkerState state;
    return state;
}
