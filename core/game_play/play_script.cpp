#include "core/game_play/play_script.h"

#include "core/game_play/phone_keys.h"
#include "core/game_play/player_process.h"
#include "core/kit_error.h"
#include "core/system_text.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

std::optional<PlayStep> parsePlayStep(const QString& text, QString* problem)
{
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    const QString kind = text.left(colon);
    const QString value = colon < 0 ? QString() : text.mid(colon + 1);
    PlayStep step;
    step.text = text;
    bool number = false;
    if (kind == QLatin1String("wait")) {
        step.kind = PlayStep::Kind::wait;
        step.value = value.toInt(&number);
        if (!number || step.value < 0 || step.value > kLongestPlayWaitMs ||
            value.startsWith(QLatin1Char('+'))) {
            *problem = QStringLiteral("Шаг «%1»: ожидание — целое число миллисекунд от 0 до %2")
                           .arg(text)
                           .arg(kLongestPlayWaitMs);
            return std::nullopt;
        }
    } else if (kind == QLatin1String("press") || kind == QLatin1String("release")) {
        step.kind =
            kind == QLatin1String("press") ? PlayStep::Kind::press : PlayStep::Kind::release;
        step.value = value.toInt(&number);
        if (!number || !isPhoneKeyCode(step.value) || value.startsWith(QLatin1Char('+'))) {
            *problem = QStringLiteral("Шаг «%1»: такой клавиши у телефона нет; коды клавиш: -1 "
                                      "вверх, -2 вниз, -3 влево, -4 вправо, -5 центр, -6 и -7 "
                                      "софт-клавиши, 48–57 цифры, 42 звёздочка, 35 решётка")
                           .arg(text);
            return std::nullopt;
        }
    } else if (kind == QLatin1String("shot")) {
        static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
        step.kind = PlayStep::Kind::shot;
        step.name = value;
        if (!name.match(value).hasMatch()) {
            *problem = QStringLiteral("Шаг «%1»: имя снимка — латинские буквы, цифры, «-» и «_», "
                                      "не больше 64")
                           .arg(text);
            return std::nullopt;
        }
    } else {
        *problem = QStringLiteral("Шаг «%1» непонятен: шаги — wait:МС, press:КОД, release:КОД, "
                                  "shot:ИМЯ")
                       .arg(text);
        return std::nullopt;
    }
    return step;
}

std::optional<QSize> parsePlayScreenSize(const QString& text, QString* problem)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,4})x(\\d{1,4})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    const QSize size =
        match.hasMatch() ? QSize(match.captured(1).toInt(), match.captured(2).toInt()) : QSize();
    if (!match.hasMatch() || size.width() < kSmallestPlayScreen.width() ||
        size.height() < kSmallestPlayScreen.height() || size.width() > kLargestPlayScreenSide ||
        size.height() > kLargestPlayScreenSide) {
        *problem = QStringLiteral("Размер экрана «%1» не годится: нужен ШИРИНАxВЫСОТА от %2x%3 "
                                  "до %4x%4, например 176x208")
                       .arg(text)
                       .arg(kSmallestPlayScreen.width())
                       .arg(kSmallestPlayScreen.height())
                       .arg(kLargestPlayScreenSide);
        return std::nullopt;
    }
    return size;
}

namespace {

// Slack beyond the player's own limit before the kit stops waiting for an answer.
constexpr int kAnswerSlackMs = 20000;

class ScriptRun
{
public:
    explicit ScriptRun(const PlayScript& script) : script_(script) {}

    // A run that failed still lets the player end by itself, its temporary files with it.
    ~ScriptRun() { player_.finish(2000); }

    PlayOutcome run()
    {
        const QFileInfo shots(script_.shotsFolder);
        if (!shots.isDir())
            throw KitError(QStringLiteral("Папки снимков %1 нет: создайте её")
                               .arg(QDir::toNativeSeparators(script_.shotsFolder)));
        if (!script_.records.isEmpty() && !QFileInfo(script_.records).isDir())
            throw KitError(QStringLiteral("Папки записей игры %1 нет: создайте её")
                               .arg(QDir::toNativeSeparators(script_.records)));
        PlayerOptions options;
        options.jar = QFileInfo(script_.jar).absoluteFilePath();
        options.jad = script_.jad.isEmpty() ? QString() : QFileInfo(script_.jad).absoluteFilePath();
        // Without a folder of the author's, a fresh one that goes with the run.
        options.records = script_.records.isEmpty() ? freshRecords_.path()
                                                    : QFileInfo(script_.records).absoluteFilePath();
        player_.start(options);
        answer(
            QStringLiteral("size %1 %2").arg(script_.screen.width()).arg(script_.screen.height()),
            QStringLiteral("при запуске"), 0);
        answer(QStringLiteral("start"), QStringLiteral("при запуске"), 0);
        for (std::size_t i = 0; i < script_.steps.size(); ++i)
            step(script_.steps[i], int(i));
        player_.finish();
        return outcome_;
    }

private:
    void step(const PlayStep& step, int index)
    {
        const QString where = QStringLiteral("на шаге %1 «%2»").arg(index + 1).arg(step.text);
        switch (step.kind) {
        case PlayStep::Kind::wait:
            answer(QStringLiteral("wait %1").arg(step.value), where, step.value);
            break;
        case PlayStep::Kind::press:
            answer(QStringLiteral("press %1").arg(step.value), where, 0);
            break;
        case PlayStep::Kind::release:
            answer(QStringLiteral("release %1").arg(step.value), where, 0);
            break;
        case PlayStep::Kind::shot:
            player_.send(QStringLiteral("shot"));
            writeShot(next(where, 0, PlayerMessage::Kind::frame).image, step.name);
            break;
        }
        if (destroyedNow_) {
            outcome_.destroyedAfterStep = index;
            destroyedNow_ = false;
        }
    }

    void answer(const QString& command, const QString& where, int waitMs)
    {
        player_.send(command);
        next(where, waitMs, PlayerMessage::Kind::ready);
    }

    // The message of the kind that ends the command, after those that come before it.
    PlayerMessage next(const QString& where, int waitMs, PlayerMessage::Kind ending)
    {
        while (true) {
            const std::optional<PlayerMessage> message =
                player_.waitForMessage(kPlayerHangLimitMs + kAnswerSlackMs + 2 * waitMs);
            if (!message) {
                const QString errors = player_.errorOutputTail();
                throw KitError(
                    player_.isRunning()
                        ? QStringLiteral("Плеер не ответил %1").arg(where)
                        : QStringLiteral("Плеер завершился %1%2")
                              .arg(where, errors.isEmpty()
                                              ? QString()
                                              : QStringLiteral(": ") +
                                                    errors.section(QLatin1Char('\n'), -1)));
            }
            switch (message->kind) {
            case PlayerMessage::Kind::refused:
                throw KitError(message->text);
            case PlayerMessage::Kind::error:
            case PlayerMessage::Kind::hung:
                throw KitError(QStringLiteral("%1, %2").arg(message->text, where));
            case PlayerMessage::Kind::garbled:
                throw KitError(QStringLiteral("Плеер прислал непонятное сообщение «%1» %2")
                                   .arg(message->text.left(80), where));
            case PlayerMessage::Kind::destroyed:
                if (outcome_.destroyedAfterStep < 0)
                    destroyedNow_ = true;
                break;
            default:
                if (message->kind == ending)
                    return *message;
                break;
            }
        }
    }

    void writeShot(const QImage& image, const QString& name)
    {
        const QString path = QDir(script_.shotsFolder).filePath(name + QStringLiteral(".png"));
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
            throw KitError(QStringLiteral("Снимок %1 не записан: %2")
                               .arg(QDir::toNativeSeparators(path), fileErrorText(file)));
        outcome_.shots << path;
    }

    const PlayScript& script_;
    QTemporaryDir freshRecords_{QDir::tempPath() + QStringLiteral("/brelvant-records-XXXXXX")};
    PlayerProcess player_;
    PlayOutcome outcome_;
    bool destroyedNow_ = false;
};

} // namespace

PlayOutcome runPlayScript(const PlayScript& script)
{
    return ScriptRun(script).run();
}
