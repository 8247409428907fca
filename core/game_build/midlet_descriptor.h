#pragma once

#include <QByteArray>
#include <QString>

// The game's descriptor: the attributes that name the MIDlet suite and its one MIDlet, as the
// JAR's manifest and the JAD beside it hold them. «Название файла» is the base of the two
// files' names in bin; the game's name, maker and version are the boxes of the code tab, each
// falling back to what the kit wrote before they were there when left empty.

inline constexpr char kManifestEntry[] = "META-INF/MANIFEST.MF";

// The longest name a phone shows in its list of games: several refuse a longer MIDlet-Name.
inline constexpr int kLongestGameName = 32;
// The version when «Версия» is empty.
inline constexpr char kDefaultGameVersion[] = "1.0.0";

// What the descriptor says of the game, as the author typed it.
struct MidletSuite
{
    QString fileName; // «Название файла»
    QString name;    // «Название игры»: MIDlet-Name and the MIDlet's name in MIDlet-1
    QString vendor;  // «Разработчик»: MIDlet-Vendor
    QString version; // «Версия»: MIDlet-Version
    QString icon;    // the icon's resource in the JAR ("/game_icon.png"); empty: none
};

// Why the text cannot be «Название файла», as a sentence; empty when it is a plain name of the
// game: one that the JAD's and the manifest's values and a file name in bin hold as it is (no
// comma, which parts MIDlet-1; no / \ : * ? " < > |; no control character, line separator, lone
// surrogate or non-character; no blanks at its ends, no dot first, at most 64 characters). A
// blank, "+", "%", "#" or a letter of any alphabet is plain: the JAD's URL of the JAR escapes
// them.
QString codeFileNameProblem(const QString& name);

// Why a phone would refuse what the suite says, as a sentence naming the box: a name over
// kLongestGameName characters or with a comma (MIDlet-1 is a list of three parts split by
// commas), a name or a maker with a line break or another control character or with blanks
// at its ends (a phone's reader drops them), a version that is not one to three numbers of 0
// to 99 joined by dots. An empty name is the file name, which must then pass as a name too;
// an empty maker is the file name, an empty version kDefaultGameVersion. Empty when none.
QString midletSuiteProblem(const MidletSuite& suite);

// The values the descriptor writes: the box as typed, or its fallback. A version of one number
// ("2") is written with its minor part, "2.0", the shortest a phone's reader takes.
QString midletName(const MidletSuite& suite);
QString midletVendor(const MidletSuite& suite);
QString midletVersion(const MidletSuite& suite);

// The MIDlet attributes that the manifest and the JAD share, in their order, each line ended
// by CR LF: MIDlet-1, MIDlet-Name, MIDlet-Vendor, MIDlet-Version, MIDlet-Icon when the game
// has an icon, the profile and the configuration.
QString midletManifest(const MidletSuite& suite);

// The JAR's manifest: its version, the MIDlet attributes and the blank line that ends the main
// section, as UTF-8 lines of at most 72 bytes (a longer line goes on in lines that start with
// a space; a character is never cut).
QByteArray manifestBytes(const MidletSuite& suite);

// The JAD: the MIDlet attributes, the JAR's name (percent-encoded, beside the JAD) and its size
// in bytes.
QString jadText(const MidletSuite& suite, qint64 jarSize);
