#pragma once

// What the toolkit and the libraries under it write on standard error by themselves, past the
// kit's own Russian messages. For the program's whole run, windows and commands alike, two
// kinds never reach the author:
// - Qt's notices the author can do nothing about: that XDG_RUNTIME_DIR is not set (the session
//   sets it; without one Qt makes a private folder of its own in its place, and the kit uses
//   none), and the image reader's (qt.gui.imageio, the PNG library's warnings among them),
//   whose failures the kit tells in Russian. Every other message goes on as before;
// - the PNG library's own lines, "libpng error: …" and "libpng warning: …", which it prints on
//   the C library's standard error itself, by no handler of Qt's: the kit tells why a picture
//   is refused. Every other line, and what is written to the descriptor directly (the
//   sanitizers' reports), passes as it was.
void quietenToolkitMessages();
