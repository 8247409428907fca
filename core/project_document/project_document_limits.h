#pragma once

#include <QtGlobal>

// Every bound the kit sets on a project document it reads, with its reason. None of them is met
// by a document the kit writes for work the windows hold; a document beyond one is refused with
// a message that names the bound, before any of its work is taken.

// The document is read whole into memory: far beyond any author's project.
inline constexpr qint64 kLargestProjectDocument = qint64(4) * 1024 * 1024;

// The stage list's entries: an author's game has a few dozen stages.
inline constexpr int kMostStages = 1000;

// The characters of one text (a box, a cell, a name, a path): far beyond what any box means.
inline constexpr int kLongestText = 4096;

// The attributes of one start tag. Qt's XML reader takes time that grows with the square of an
// element's attributes (100,000 of them: 16 s), and every element of the document has a handful
// (the cursor's sprite six); the bound leaves room for the engine's new values.
inline constexpr int kMostProjectAttributes = 32;

// A start tag's length in bytes (in UTF-16 units for a document in UTF-16): its attributes at
// the bound, each a text of kLongestText characters written out at six bytes each ("&quot;"),
// fit with room to spare.
inline constexpr qsizetype kLongestProjectStartTag = 1024 * 1024;
