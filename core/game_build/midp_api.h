#pragma once

#include <QString>
#include <QTemporaryDir>

// The kit's own CLDC 1.1 and MIDP 2.0 API classes, signatures only, which the program carries
// as the resource folder :/midp_api (compiled from midp_api/ when the kit is built). A game is
// compiled against them; they never go into a game's JAR, the phone has its own.
class MidpApiClasses
{
public:
    // Writes the classes out into a temporary class folder, removed with this object. Raises
    // KitError when the program carries none or the folder cannot be written.
    MidpApiClasses();

    QString folder() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

// Writes the classes out into the folder (which exists), by their packages' folders. Raises
// KitError as MidpApiClasses() does.
void writeMidpApiClasses(const QString& folder);
