#include "support/temp_project.h"

#include <QDir>
#include <QFile>
#include <QImageReader>

TempProject::TempProject(bool withSubfolders)
{
    if (withSubfolders && dir_.isValid()) {
        QDir root(dir_.path());
        root.mkdir(QStringLiteral("res"));
        root.mkdir(QStringLiteral("bmp"));
        root.mkdir(QStringLiteral("src"));
    }
}

QString TempProject::path() const
{
    return QDir::cleanPath(dir_.path());
}

QString TempProject::folder(const QString& name) const
{
    return path() + QLatin1Char('/') + name;
}

QString TempProject::writePng(const QString& name, QSize size) const
{
    const QString file = res() + QLatin1Char('/') + name;
    makeTestSheet(size).save(file, "PNG");
    return file;
}

WorkingFolder::WorkingFolder(const QString& folder)
    : saved_(QDir::currentPath()), entered_(QDir::setCurrent(folder))
{}

WorkingFolder::~WorkingFolder()
{
    QDir::setCurrent(saved_);
}

QImage makeTestSheet(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7 + y * 3) % 256, (x * 13) % 256, (y * 11 + x) % 256));
    return image;
}

bool samePixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (QColor(a.pixel(x, y)).rgb() != QColor(b.pixel(x, y)).rgb())
                return false;
    return true;
}

QColor pixelAt(const QImage& image, QPoint at)
{
    return QColor(image.pixel(at));
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool spoilPng(const QString& path, const QString& fault)
{
    if (fault == QLatin1String("damaged")) {
        const QByteArray whole = readAll(path);
        return !whole.isEmpty() && writeAll(path, whole.left(whole.size() / 2));
    }
    if (fault == QLatin1String("not a png"))
        return writeAll(path, "GIF89a, not what the name says");
    if (fault == QLatin1String("gone"))
        return QFile::remove(path);
    return false;
}

ImageMemoryLimit::ImageMemoryLimit() : savedMegabytes_(QImageReader::allocationLimit())
{
    QImageReader::setAllocationLimit(1);
}

ImageMemoryLimit::~ImageMemoryLimit()
{
    QImageReader::setAllocationLimit(savedMegabytes_);
}

namespace {

bool makeProjectFolders(const QString& work, const QStringList& moreFolders)
{
    QStringList folders{QStringLiteral("res"), QStringLiteral("bmp"), QStringLiteral("src")};
    folders << moreFolders;
    for (const QString& folder : folders)
        if (!QDir(work).mkpath(QStringLiteral("project1/") + folder))
            return false;
    return true;
}

} // namespace

ProjectWorkFolder::ProjectWorkFolder(const QStringList& moreFolders)
    : made_(dir_.isValid() && makeProjectFolders(dir_.path(), moreFolders)), current_(dir_.path())
{}
