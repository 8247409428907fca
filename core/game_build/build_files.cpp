#include "core/game_build/build_files.h"

#include "core/kit_error.h"
#include "core/project/file_errors.h"
#include "core/project/project_input.h"
#include "core/russian_plural.h"
#include "core/system_text.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLocale>

namespace {

KitError notRead(const QString& what, const QString& path, const QString& cause)
{
    return KitError(
        QStringLiteral("%1 %2 не прочитан: %3").arg(what, QDir::toNativeSeparators(path), cause));
}

// "131 584 пикселя": the count grouped as Russian writes it, the noun in its form.
QString pixelCount(qint64 pixels)
{
    return QLocale(QLocale::Russian).toString(pixels) + QLatin1Char(' ') +
           nounForm(pixels, {QStringLiteral("пиксель"), QStringLiteral("пикселя"),
                             QStringLiteral("пикселей")});
}

} // namespace

QByteArray readBuildInput(const QString& path, const QString& what)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw notRead(what, path, fileErrorText(file));
    return file.readAll();
}

QByteArray readProjectFile(const QString& projectFolder, const QString& path, const QString& what,
                           qint64 largestBytes)
{
    ProjectInput input = readProjectInput(projectFolder, path, largestBytes);
    if (!input.problem.isEmpty())
        throw notRead(what, path, input.problem);
    return std::move(input.bytes);
}

GameImage readGameImage(const QString& projectFolder, const QString& path, const QString& what)
{
    GameImage image{readProjectFile(projectFolder, path, what, kLargestGameImageBytes), {}};
    QBuffer buffer(&image.png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    reader.setDecideFormatFromContent(false);
    // The signature first: the PNG library is never handed what is no PNG. Qt's PNG reader
    // takes a file too short to hold a signature for one, so the bytes are looked at here.
    if (!image.png.startsWith(QByteArrayLiteral("\x89PNG\r\n\x1a\n")) || !reader.canRead())
        throw notRead(what, path, QStringLiteral("это не PNG-файл; игра берёт картинки из PNG"));
    image.size = reader.size();
    if (!image.size.isValid())
        throw notRead(what, path, imageReaderErrorText(reader.error()));
    const qint64 pixels = qint64(image.size.width()) * image.size.height();
    if (pixels > kLargestGameImagePixels)
        throw KitError(
            QStringLiteral("%1 %2 — картинка %3 × %4 пикс. (%5), а игра берёт картинки "
                           "не больше %6 пикселей: телефон раскладывает PNG в своей памяти по 2–4 "
                           "байта на пиксель, а памяти у распространённых телефонов от 512 КБ до "
                           "2 МБ, и игра держит в ней лист героя вместе с листом уровня. Уменьшите "
                           "картинку")
                .arg(what, QDir::toNativeSeparators(path))
                .arg(image.size.width())
                .arg(image.size.height())
                .arg(pixelCount(pixels),
                     QLocale(QLocale::Russian).toString(kLargestGameImagePixels)));
    // Decoded whole, so that a picture the phone could not decode is not packed.
    QImage decoded;
    if (!reader.read(&decoded) || decoded.isNull())
        throw notRead(what, path, imageReaderErrorText(reader.error()));
    return image;
}

void writeBuildOutputs(const ProjectLock& lock, const std::vector<FileContents>& files,
                       const QStringList& foldersToMake)
{
    try {
        FileGroupWriter writer(lock);
        for (const QString& folder : foldersToMake)
            writer.makeFolder(folder);
        for (const FileContents& file : files) {
            writer.open(file.path);
            writer.write(file.bytes);
        }
        writer.commit();
    } catch (const FileError& error) {
        // The system's English file error texts belong to the level's generated files; the build
        // speaks Russian only.
        const QString failed = error.path().isEmpty() ? files.front().path : error.path();
        const QString what = foldersToMake.contains(failed) ? QStringLiteral("папка %1 не создана")
                                                            : QStringLiteral("файл %1 не записан");
        throw KitError(QStringLiteral("Файлы игры не записаны, src и bin остались как были: ") +
                       what.arg(QDir::toNativeSeparators(failed)) + QStringLiteral(", ") +
                       error.reason());
    }
}
