#pragma once

#include <QSize>

// Gives the offscreen platform, on which the tests run, one screen of the given size instead of
// its 800 × 600. Call it from the test class's static initMain(), which runs before the
// application object is made.
void useOffscreenScreen(QSize size);
