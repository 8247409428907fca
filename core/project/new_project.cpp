#include "core/project/new_project.h"

#include "core/kit_error.h"
#include "core/project/paths.h"
#include "core/system_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

std::filesystem::path fileSystemPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The folders this call made, removed again (the last made first) unless it succeeds.
class MadeFolders
{
public:
    ~MadeFolders()
    {
        for (auto folder = made_.rbegin(); folder != made_.rend(); ++folder) {
            std::error_code ignored;
            std::filesystem::remove(*folder, ignored);
        }
    }

    // Makes the folder; an error raises the refusal of the whole project.
    void make(const QString& folder, const QString& project)
    {
        std::error_code error;
        if (!std::filesystem::create_directory(fileSystemPath(folder), error) && !error)
            error = std::make_error_code(std::errc::file_exists);
        if (error == std::errc::no_such_file_or_directory && folder == project)
            throw KitError(QStringLiteral("Проект %1 не создан: папки %2 нет, а brelvant new "
                                          "делает только саму папку проекта")
                               .arg(shown(project), shown(QFileInfo(folder).absolutePath())));
        if (error)
            throw KitError(QStringLiteral("Проект %1 не создан: не удалось создать папку %2: %3")
                               .arg(shown(project), shown(folder), errnoText(error.value())));
        made_.push_back(fileSystemPath(folder));
    }

    void keep() { made_.clear(); }

private:
    std::vector<std::filesystem::path> made_;
};

} // namespace

QString newProjectMisuse(const QString& folder)
{
    const QFileInfo info(folder);
    if (!info.exists() && !info.isSymLink())
        return {};
    if (!info.isDir())
        return QStringLiteral("%1 уже есть, и это не папка: brelvant new ПАПКА_ПРОЕКТА делает "
                              "новую папку или берёт пустую")
            .arg(shown(folder));
    if (!QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System |
                              QDir::NoDotAndDotDot))
        return QStringLiteral("Папка %1 не пуста: brelvant new ПАПКА_ПРОЕКТА делает новую папку "
                              "или берёт пустую, чтобы не смешать проект с чужими файлами")
            .arg(shown(folder));
    return {};
}

void createProjectFolder(const QString& given)
{
    const QString folder = QDir::cleanPath(given);
    MadeFolders made;
    if (!QFileInfo(folder).isDir())
        made.make(folder, folder);
    for (const QString& part : projectFolderLayout())
        made.make(folder + pathSeparator() + part, folder);
    made.keep();
}

QString newProjectNextSteps(const QString& folder)
{
    const QString absolute = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString path = shown(absolute);
    const QString res = shown(spriteStartFolder(absolute));
    return QStringLiteral(
               "Проект создан: %1 (папки res, bmp и src).\n"
               "Дальше:\n"
               "  1. Положите рисунки PNG в %2: лист тайлов карты и спрайты героя.\n"
               "  2. Откройте проект: brelvant %1\n"
               "  3. «Создать карту»: загрузите лист тайлов, нарисуйте карту, отметьте преграды,\n"
               "     вход и выход, сохраните карту в папку проекта и сгенерируйте код уровня.\n"
               "  4. «Создать движок»: спрайты героя и клавиши; «Склейка»: порядок этапов.\n"
               "  5. «Сгенерировать» в редакторе движка собирает игру в bin\n"
               "     (без окон: brelvant build %1).\n")
        .arg(path, res);
}
