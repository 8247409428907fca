#pragma once

#include "core/map_editor/map_paint_tools.h"

#include <QIcon>

// The picture on a painting tool's button: a small grid of cells with the cells the tool would
// paint filled (one cell, a stroke, a block, a joined area), so that the four tools fit in one
// row of the composition tab.
QIcon paintToolIcon(MapPaintTool tool);
