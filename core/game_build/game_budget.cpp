#include "core/game_build/game_budget.h"

#include "core/game_build/jar_writer.h"
#include "core/game_code/game_text.h"
#include "core/russian_plural.h"

#include <algorithm>

namespace {

const QString kClassSuffix = QStringLiteral(".class");

QString bytesText(qint64 bytes)
{
    return countedNoun(bytes,
                       {QStringLiteral("байт"), QStringLiteral("байта"), QStringLiteral("байт")});
}

// "11,1 КБ", "1,3 МБ": a size as a phone's maker gives it, in units of 1024.
QString sizeText(qint64 bytes)
{
    constexpr qint64 kMegabyte = 1024 * 1024;
    const bool megabytes = bytes >= kMegabyte;
    const qint64 unit = megabytes ? kMegabyte : 1024;
    const QString number = bytes % unit == 0 ? QString::number(bytes / unit)
                                             : QString::number(double(bytes) / double(unit), 'f', 1)
                                                   .replace(QLatin1Char('.'), QLatin1Char(','));
    return number + (megabytes ? QStringLiteral(" МБ") : QStringLiteral(" КБ"));
}

// Whether the class file is one of the kit's own classes, or an inner class of one.
bool isKitClass(const QString& classFile, const std::map<QString, QString>& originalClasses)
{
    const auto original = originalClasses.find(classFile);
    const QString name = original != originalClasses.end() ? original->second
                                                           : classFile.chopped(kClassSuffix.size());
    const QString outer = name.section(QLatin1Char('$'), 0, 0);
    return std::any_of(std::begin(kKitClasses), std::end(kKitClasses),
                       [&](const char* kitClass) { return outer == QLatin1String(kitClass); });
}

qint64 pictureBytes(QSize size)
{
    return qint64(size.width()) * size.height() * kBytesPerPixel;
}

} // namespace

GameBudget gameBudget(const QByteArray& jar, const std::map<QString, QString>& originalClasses,
                      const std::vector<LevelFootprint>& levels, const std::vector<QSize>& sprites,
                      qint64 plainJarBytes)
{
    GameBudget budget;
    budget.jarBytes = jar.size();
    budget.plainJarBytes = plainJarBytes;
    for (const JarListing& entry : jarListing(jar)) {
        if (!entry.name.endsWith(kClassSuffix))
            budget.otherBytes += entry.packedSize;
        else if (isKitClass(entry.name, originalClasses))
            budget.kitClassBytes += entry.packedSize;
        else
            budget.otherClassBytes += entry.packedSize;
    }
    qint64 spriteBytes = 0;
    for (const QSize sheet : sprites)
        spriteBytes += pictureBytes(sheet);
    for (const LevelFootprint& level : levels)
        budget.levels.push_back({level.level, pictureBytes(level.sheet),
                                 level.cells * kBytesPerCell * kCellCopies, spriteBytes});
    return budget;
}

QStringList budgetReport(const GameBudget& budget)
{
    QString jar = QStringLiteral("Размер JAR: %1 (%2)")
                      .arg(bytesText(budget.jarBytes), sizeText(budget.jarBytes));
    if (budget.plainJarBytes > 0)
        jar += QStringLiteral(", без сжатия %1").arg(bytesText(budget.plainJarBytes));
    QStringList lines{jar};
    QStringList kitClasses;
    for (const char* kitClass : kKitClasses)
        kitClasses << QLatin1String(kitClass);
    lines << QStringLiteral("Классы набора (%1) в JAR: %2")
                 .arg(kitClasses.join(QStringLiteral(", ")), bytesText(budget.kitClassBytes))
          << QStringLiteral("Классы этапов в JAR: %1").arg(bytesText(budget.otherClassBytes))
          << QStringLiteral("Рисунки и манифест в JAR: %1").arg(bytesText(budget.otherBytes));
    for (const LevelHeap& level : budget.levels)
        lines << QStringLiteral("Память уровня «%1»: около %2 (лист тайлов %3, клетки карты %4, "
                                "спрайты %5)")
                     .arg(level.level, sizeText(level.total()), sizeText(level.sheetBytes),
                          sizeText(level.cellBytes), sizeText(level.spriteBytes));
    return lines;
}

QStringList budgetWarnings(const GameBudget& budget)
{
    QStringList warnings;
    for (const PhoneClass& phones : kPhoneClasses) {
        QStringList tooLarge;
        if (budget.jarBytes > phones.largestJar)
            tooLarge << QStringLiteral("JAR %1").arg(sizeText(budget.jarBytes));
        for (const LevelHeap& level : budget.levels)
            if (level.total() > phones.largestHeap)
                tooLarge << QStringLiteral("уровню «%1» нужно около %2 памяти")
                                .arg(level.level, sizeText(level.total()));
        if (!tooLarge.isEmpty())
            warnings << QStringLiteral("Внимание: %1 (JAR до %2, память до %3) не возьмут эту "
                                       "игру: %4")
                            .arg(QString::fromUtf8(phones.name), sizeText(phones.largestJar),
                                 sizeText(phones.largestHeap), tooLarge.join(QStringLiteral("; ")));
    }
    return warnings;
}
