#include "core/system_text.h"

#include <QFileDevice>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cerrno>
#include <cstring>
#include <utility>

namespace {

QString withoutClosingPeriods(QString text)
{
    while (!text.isEmpty() && (text.back() == QLatin1Char('.') || text.back().isSpace()))
        text.chop(1);
    return text;
}

// The system's own English description of an errno value, as strerror gives it.
QString systemDescription(int errnoValue)
{
    return withoutClosingPeriods(QString::fromLocal8Bit(std::strerror(errnoValue)));
}

// The errno value whose system description the text is, or 0.
int errnoOfDescription(const QString& text)
{
    const QString description = withoutClosingPeriods(text);
    if (description.isEmpty())
        return 0;
    // errno values are small; the system names at most a few hundred.
    for (int value = 1; value < 256; ++value)
        if (description.compare(systemDescription(value), Qt::CaseInsensitive) == 0)
            return value;
    return 0;
}

// Qt's own texts about files and processes that carry no errno.
QString knownQtText(const QString& text)
{
    static const std::pair<const char*, const char*> texts[] = {
        {"Unknown error", "неизвестная ошибка"},
        {"No file engine available", "файловой системы для этого пути нет"},
        {"Cannot call seek on a sequential device", "в потоке нельзя перейти к месту"},
        {"Cannot remove source file", "исходный файл не удаляется"},
        {"Process failed to start", "программа не запустилась"},
        {"Process crashed", "программа аварийно завершилась"},
        {"Process operation timed out", "программа не ответила вовремя"},
        {"Error reading from process", "ошибка чтения из программы"},
        {"Error writing to process", "ошибка записи в программу"},
    };
    const QString bare = withoutClosingPeriods(text);
    for (const auto& [english, russian] : texts)
        if (bare == QLatin1String(english))
            return QString::fromUtf8(russian);
    return {};
}

// The XML reader's messages for a document that is not well formed, with their arguments.
QString xmlMessageInRussian(const QString& message)
{
    struct Pattern
    {
        const char* english; // a regular expression of the whole message
        const char* russian; // with %1, %2 for its captures
    };
    static const Pattern patterns[] = {
        {R"(Premature end of document\.?)", "документ обрывается раньше конца"},
        {R"(Opening and ending tag mismatch\.?)", "открывающий и закрывающий теги не совпадают"},
        {R"(Extra content at end of document\.?)", "после конца документа есть лишний текст"},
        {R"(Invalid XML character\.?)", "недопустимый в XML символ"},
        {R"(Encountered incorrectly encoded content\.?)",
         "в тексте есть байты не в кодировке документа"},
        {R"(Invalid XML name\.?)", "недопустимое имя XML"},
        {R"(Invalid XML version string\.?)", "недопустимая строка версии XML"},
        {R"(Unsupported XML version\.?)", "версия XML не поддерживается"},
        {R"(Invalid attribute in XML declaration\.?)", "недопустимый атрибут в объявлении XML"},
        {R"(Invalid character reference\.?)", "недопустимая ссылка на символ"},
        {R"(Invalid document\.?)", "недопустимый документ"},
        {R"(Invalid entity value\.?)", "недопустимое значение сущности"},
        {R"(Invalid processing instruction name\.?)", "недопустимое имя инструкции обработки"},
        {R"(Illegal namespace declaration\.?)", "недопустимое объявление пространства имён"},
        {R"(Sequence '\]\]>' not allowed in content\.?)",
         "последовательность «]]>» недопустима в тексте"},
        {R"(Standalone accepts only yes or no\.?)", "standalone принимает только yes или no"},
        {R"(Start tag expected\.?)", "ожидался открывающий тег"},
        {R"(Expected character data\.?)", "ожидался текст"},
        {R"(Self-referencing entity detected\.?)", "сущность ссылается на себя"},
        {R"(Recursive entity detected\.?)", "сущность ссылается на себя через другие"},
        {R"(XML declaration not at start of document\.?)",
         "объявление XML стоит не в начале документа"},
        {R"(NDATA in parameter entity declaration\.?)",
         "NDATA в объявлении параметрической сущности"},
        {R"(The standalone pseudo attribute must appear after the encoding\.?)",
         "псевдоатрибут standalone должен стоять после encoding"},
        {R"(Unexpected '(.*)'\.?)", "неожиданное «%1»"},
        {R"(Expected (.*), but got '(.*)'\.?)", "ожидалось %1, а стоит «%2»"},
        {R"(Attribute '(.*)' redefined\.?)", "атрибут «%1» задан дважды"},
        {R"(Entity '(.*)' not declared\.?)", "сущность «%1» не объявлена"},
        {R"(Reference to unparsed entity '(.*)'\.?)", "ссылка на неразобранную сущность «%1»"},
        {R"(Reference to external entity '(.*)' in attribute value\.?)",
         "ссылка на внешнюю сущность «%1» в значении атрибута"},
        {R"(Namespace prefix '(.*)' not declared\.?)",
         "префикс пространства имён «%1» не объявлен"},
        {R"((.*) is an invalid encoding name\.?)", "«%1» — недопустимое имя кодировки"},
        {R"(Encoding (.*) is unsupported\.?)", "кодировка %1 не поддерживается"},
        {R"((.*) is an invalid processing instruction name\.?)",
         "«%1» — недопустимое имя инструкции обработки"},
        {R"((.*) is an invalid PUBLIC identifier\.?)", "«%1» — недопустимый идентификатор PUBLIC"},
        {R"(Unexpected character '(.*)' in public id literal\.?)",
         "неожиданный символ «%1» в идентификаторе PUBLIC"},
    };
    for (const Pattern& pattern : patterns) {
        const QRegularExpression expression(
            QRegularExpression::anchoredPattern(QString::fromUtf8(pattern.english)));
        const QRegularExpressionMatch match = expression.match(message);
        if (!match.hasMatch())
            continue;
        QString russian = QString::fromUtf8(pattern.russian);
        for (int capture = 1; capture <= expression.captureCount(); ++capture)
            russian = russian.arg(match.captured(capture));
        return russian;
    }
    return withoutClosingPeriods(message);
}

} // namespace

QString errnoText(int errnoValue)
{
    switch (errnoValue) {
    case EPERM:
        return QStringLiteral("операция не разрешена");
    case ENOENT:
        return QStringLiteral("нет такого файла или папки");
    case ESRCH:
        return QStringLiteral("нет такого процесса");
    case EINTR:
        return QStringLiteral("вызов прерван");
    case EIO:
        return QStringLiteral("ошибка ввода-вывода");
    case ENXIO:
        return QStringLiteral("нет такого устройства или адреса");
    case E2BIG:
        return QStringLiteral("слишком длинный список аргументов");
    case ENOEXEC:
        return QStringLiteral("файл не является исполняемой программой");
    case EBADF:
        return QStringLiteral("неверный дескриптор файла");
    case EAGAIN:
        return QStringLiteral("ресурс временно недоступен");
    case ENOMEM:
        return QStringLiteral("не хватает памяти");
    case EACCES:
        return QStringLiteral("доступ запрещён (нет прав)");
    case EBUSY:
        return QStringLiteral("устройство или ресурс заняты");
    case EEXIST:
        return QStringLiteral("файл уже существует");
    case EXDEV:
        return QStringLiteral("перенос между разными файловыми системами");
    case ENODEV:
        return QStringLiteral("нет такого устройства");
    case ENOTDIR:
        return QStringLiteral("часть пути не является папкой");
    case EISDIR:
        return QStringLiteral("это папка, а не файл");
    case EINVAL:
        return QStringLiteral("недопустимый аргумент");
    case ENFILE:
        return QStringLiteral("в системе открыто слишком много файлов");
    case EMFILE:
        return QStringLiteral("открыто слишком много файлов");
    case ETXTBSY:
        return QStringLiteral("файл занят");
    case EFBIG:
        return QStringLiteral("файл слишком велик");
    case ENOSPC:
        return QStringLiteral("на устройстве не осталось места");
    case ESPIPE:
        return QStringLiteral("в этом файле нельзя перейти к месту");
    case EROFS:
        return QStringLiteral("файловая система только для чтения");
    case EMLINK:
        return QStringLiteral("слишком много ссылок");
    case EPIPE:
        return QStringLiteral("канал закрыт с другого конца");
    case ENAMETOOLONG:
        return QStringLiteral("слишком длинное имя файла");
    case ENOSYS:
        return QStringLiteral("функция не поддерживается системой");
    case ENOTEMPTY:
        return QStringLiteral("папка не пуста");
    case ELOOP:
        return QStringLiteral("слишком много уровней символических ссылок");
    case EOVERFLOW:
        return QStringLiteral("значение слишком велико для типа данных");
    case EILSEQ:
        return QStringLiteral("недопустимая последовательность байтов");
    case EOPNOTSUPP:
        return QStringLiteral("операция не поддерживается");
    case ENETDOWN:
        return QStringLiteral("сеть не работает");
    case ENETUNREACH:
        return QStringLiteral("сеть недоступна");
    case ECONNREFUSED:
        return QStringLiteral("в соединении отказано");
    case EISCONN:
        return QStringLiteral("соединение уже установлено");
    case ENOTCONN:
        return QStringLiteral("нет соединения");
    case ETIMEDOUT:
        return QStringLiteral("время ожидания истекло");
    case ESTALE:
        return QStringLiteral("файл на сетевом диске устарел");
    case EDQUOT:
        return QStringLiteral("превышена дисковая квота");
    default:
        return QStringLiteral("системная ошибка %1").arg(errnoValue);
    }
}

QString systemTextInRussian(const QString& text)
{
    if (const int value = errnoOfDescription(text))
        return errnoText(value);
    const QString known = knownQtText(text);
    if (!known.isEmpty())
        return known;
    // "prefix: description", as Qt writes a failed call's name or a path before the reason.
    const qsizetype colon = text.lastIndexOf(QLatin1String(": "));
    if (colon > 0) {
        const QString reason = text.mid(colon + 2);
        const int value = errnoOfDescription(reason);
        const QString translated = value != 0 ? errnoText(value) : knownQtText(reason);
        if (!translated.isEmpty())
            return translated;
    }
    return withoutClosingPeriods(text);
}

QString fileErrorText(const QFileDevice& file)
{
    return systemTextInRussian(file.errorString());
}

QString xmlErrorText(const QXmlStreamReader& reader)
{
    switch (reader.error()) {
    case QXmlStreamReader::NoError:
        return QStringLiteral("ошибки нет");
    case QXmlStreamReader::PrematureEndOfDocumentError:
        return QStringLiteral("документ обрывается раньше конца");
    case QXmlStreamReader::CustomError:
        return withoutClosingPeriods(reader.errorString());
    case QXmlStreamReader::UnexpectedElementError:
    case QXmlStreamReader::NotWellFormedError:
        break;
    }
    return xmlMessageInRussian(reader.errorString());
}

QString imageReaderErrorText(QImageReader::ImageReaderError error)
{
    switch (error) {
    case QImageReader::FileNotFoundError:
        return QStringLiteral("файл не найден");
    case QImageReader::DeviceError:
        return QStringLiteral("ошибка чтения");
    case QImageReader::UnsupportedFormatError:
        return QStringLiteral("формат файла не распознан");
    case QImageReader::InvalidDataError:
        return QStringLiteral("файл повреждён или обрезан");
    default:
        return QStringLiteral("неизвестная ошибка чтения");
    }
}

QString processErrorText(QProcess::ProcessError error)
{
    switch (error) {
    case QProcess::FailedToStart:
        return QStringLiteral("программа не найдена или не запускается");
    case QProcess::Crashed:
        return QStringLiteral("программа аварийно завершилась");
    case QProcess::Timedout:
        return QStringLiteral("программа не ответила вовремя");
    case QProcess::WriteError:
        return QStringLiteral("ошибка записи в программу");
    case QProcess::ReadError:
        return QStringLiteral("ошибка чтения из программы");
    case QProcess::UnknownError:
        break;
    }
    return QStringLiteral("неизвестная ошибка");
}

QString asSentence(const QString& text)
{
    if (text.isEmpty())
        return text;
    return text.front().toUpper() + text.mid(1);
}
