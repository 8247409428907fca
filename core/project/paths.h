#pragma once

#include <QString>
#include <QStringList>

// Every path the kit builds in a project folder. Paths are joined as plain text with the
// host's separator: nothing is normalised, tested or made absolute, so an empty projectRoot
// gives a path relative to the current folder ("src/Etap0.java").

// The host's path separator as text.
QString pathSeparator();

// The folders of a project, in the order they are made: "res" (the author's pictures), "bmp"
// (the kit's copies of them) and "src" (the game's sources).
QStringList projectFolderLayout();

// Map editor: paths under projectRoot, which ends in a separator (or is empty).
QString tileSheetStartFolder();                        // "project1/res/", relative
QString tileSheetCopyPath(const QString& projectRoot); // projectRoot + "bmp/qwer.bmp"
QString levelSourceFolder(const QString& projectRoot); // projectRoot + "src/"
QString levelClassPath(const QString& projectRoot, const QString& levelName);
QString obstacleClassPath(const QString& projectRoot, const QString& levelName);
// Where the map document's file dialogs start: the folder of the document last opened or saved,
// with its closing separator; without one projectRoot (the loaded sheet's project); without
// that too "", the current folder.
QString mapDocumentStartFolder(const QString& documentPath, const QString& projectRoot);

// Engine editor and linker: paths under projectFolder, which has no closing separator
// (except the root's). An empty projectFolder (none chosen yet) gives no path: each raises the
// refusal of requireProjectFolder, so that no command works in the file system's root.
QString spriteStartFolder(const QString& projectFolder);  // projectFolder + "/res"
QString spriteBitmapFolder(const QString& projectFolder); // projectFolder + "/bmp/"
QString spriteCopyPath(const QString& projectFolder, const QString& spriteName);
QString sourceListingPattern(const QString& projectFolder); // projectFolder + "/src/*"
QString sourceFolder(const QString& projectFolder);         // the folder of that pattern

// Raises an error telling the author to choose the project folder with «Настройки» first
// while projectFolder is empty.
void requireProjectFolder(const QString& projectFolder);

// The parent of the tile sheet's folder, with its closing separator: "/games/p1/res/a.png"
// and "/games/p1/pictures/a.png" both give "/games/p1/".
QString projectRootOf(const QString& tileSheetPath);

// The text after the last separator (on Windows also after a drive's colon).
QString fileNamePart(const QString& path);

// A sprite's bare name: the file name with every ".png" removed in one left-to-right pass,
// exact case ("x.pngy.png" gives "xy", "Hero.PNG" stays).
QString spriteNameOf(const QString& path);

// A stage's name: the source entry's name with every ".java" removed, exact case.
QString stageNameOf(const QString& entryName);
