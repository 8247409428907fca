#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A project folder in a temporary directory, with res, bmp and src unless told otherwise.
class TempProject
{
public:
    explicit TempProject(bool withSubfolders = true);

    bool isValid() const { return dir_.isValid(); }
    QString path() const;                      // the project folder, no closing separator
    QString folder(const QString& name) const; // path() + "/" + name
    QString res() const { return folder(QStringLiteral("res")); }
    QString bmp() const { return folder(QStringLiteral("bmp")); }
    QString src() const { return folder(QStringLiteral("src")); }

    // Saves a test sheet of the given size as res/<name> and returns its full path.
    QString writePng(const QString& name, QSize size) const;

private:
    QTemporaryDir dir_;
};

// Makes a folder the process's working directory for one scope; the earlier one comes back at
// the end of the scope, also when a check ends a test early.
class WorkingFolder
{
public:
    explicit WorkingFolder(const QString& folder);
    ~WorkingFolder();

    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    bool entered() const { return entered_; }

private:
    QString saved_;
    bool entered_;
};

// An opaque picture in which neighbouring pixels differ, so that any shift or scaling of a
// copy shows in its pixels.
QImage makeTestSheet(QSize size);

// True when both pictures have the same size and the same colour in every pixel.
bool samePixels(const QImage& a, const QImage& b);

// The colour of one pixel.
QColor pixelAt(const QImage& image, QPoint at);

// Reads a whole file; empty when it cannot be read.
QByteArray readAll(const QString& path);

// Creates or replaces a file with the bytes; true when all of them were written.
bool writeAll(const QString& path, const QByteArray& bytes);

// Turns a PNG file into a bad input of the named kind: "damaged" (cut off halfway), "not a png"
// (other bytes under the PNG's name) or "gone" (removed). True when that was done.
bool spoilPng(const QString& path, const QString& fault);

// While alive, the image reader refuses any picture of more than a megabyte of pixels (a
// 600 × 600 sheet needs about 1.4); the earlier limit comes back with the end of the scope,
// also when a check ends the test early.
class ImageMemoryLimit
{
public:
    ImageMemoryLimit();
    ~ImageMemoryLimit();

    ImageMemoryLimit(const ImageMemoryLimit&) = delete;
    ImageMemoryLimit& operator=(const ImageMemoryLimit&) = delete;

private:
    int savedMegabytes_;
};

// The folder a map editor test works in: a temporary working folder holding the project
// "project1" with res, bmp, src and any further folders named, made the process's working
// folder while the fixture lives, as the sheet dialog starts in "project1/res" below it.
class ProjectWorkFolder
{
public:
    explicit ProjectWorkFolder(const QStringList& moreFolders = {});

    bool isValid() const { return dir_.isValid() && made_ && current_.entered(); }
    QString path() const { return dir_.path(); }
    QString project() const { return path() + QStringLiteral("/project1"); }

private:
    QTemporaryDir dir_;
    bool made_;
    WorkingFolder current_;
};
