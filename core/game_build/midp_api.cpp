#include "core/game_build/midp_api.h"

#include "core/kit_error.h"
#include "core/system_text.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kResourceFolder = QStringLiteral(":/midp_api");

} // namespace

void writeMidpApiClasses(const QString& folder)
{
    int count = 0;
    QDirIterator it(kResourceFolder, {QStringLiteral("*.class")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = QDir(folder).filePath(source.mid(kResourceFolder.size() + 1));
        QFile in(source);
        QFile out(target);
        if (!QDir().mkpath(QFileInfo(target).path()) || !in.open(QIODevice::ReadOnly) ||
            !out.open(QIODevice::WriteOnly) || out.write(in.readAll()) != in.size() || !out.flush())
            throw KitError(QStringLiteral("Классы телефона не записаны во временную папку %1: %2")
                               .arg(QDir::toNativeSeparators(folder), fileErrorText(out)));
        ++count;
    }
    if (count == 0)
        throw KitError(QStringLiteral("В программе нет классов телефона (:/midp_api): набор "
                                      "собран без них"));
}

MidpApiClasses::MidpApiClasses()
{
    if (!dir_.isValid())
        throw KitError(QStringLiteral("Нет временной папки для классов телефона: %1")
                           .arg(systemTextInRussian(dir_.errorString())));
    writeMidpApiClasses(dir_.path());
}
