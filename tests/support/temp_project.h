#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

// A project folder in a temporary directory, with res, bmp and src unless told otherwise.
class TempProject
{
public:
    explicit TempProject(bool withSubfolders = true);

    bool isValid() const { return dir_.isValid(); }
    QString path() const;               // the project folder, no closing separator
    QString folder(const QString& name) const; // path() + "/" + name
    QString res() const { return folder(QStringLiteral("res")); }
    QString bmp() const { return folder(QStringLiteral("bmp")); }
    QString src() const { return folder(QStringLiteral("src")); }

    // Saves a test sheet of the given size as res/<name> and returns its full path.
    QString writePng(const QString& name, QSize size) const;

private:
    QTemporaryDir dir_;
};

// An opaque picture in which neighbouring pixels differ, so that any shift or scaling of a
// copy shows in its pixels.
QImage makeTestSheet(QSize size);

// True when both pictures have the same size and the same colour in every pixel.
bool samePixels(const QImage& a, const QImage& b);

// Reads a whole file; empty when it cannot be read.
QByteArray readAll(const QString& path);
