#pragma once

class QWidget;

// Widens every control of the window whose width cuts off its text, to the right, as a
// self-sizing control does: labels, buttons, check boxes, group box titles and the tab titles
// of page controls (text grids fit their texts themselves). The designs give the widths their
// texts took in the font they were made with, which the platform's font may exceed. Labels keep
// fitting the texts they are given later. A page control grows no further than the screen
// leaves right of it (its tab bar then scrolls), also when the window shows again. Call it once the
// window's creation handler has run.
void fitControlsToText(QWidget* window);
