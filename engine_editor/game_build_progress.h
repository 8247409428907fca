#pragma once

#include "core/game_build/game_build.h"

class QWidget;

// Builds the game on a worker thread while a modal progress box names each step; its
// «Отмена» stops the build (the compiler is ended and nothing goes to bin). The window stays
// painted and answers meanwhile. Returns the built game; raises on the caller's thread what
// ended the build (KitError with the reason when it was refused, failed or cancelled), for the
// handler's guard to show.
BuiltGame buildGameWithProgress(QWidget* parent, const GameProject& project,
                                const BuildControl& control = {});
