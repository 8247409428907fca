#include "core/kit_error.h"
#include "core/map_document/map_document_file.h"
#include "core/map_document/tmx_reader.h"
#include "core/map_editor/field_size.h"
#include "core/map_editor/markup.h"
#include "core/map_editor/tile_sheet.h"
#include "support/temp_project.h"
#include "support/tmx_fixtures.h"

#include <QDir>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <memory>
#include <optional>
#include <random>

namespace {

// Real documents to spoil: one the kit saved (CSV as plain text), the same with the CSV in a
// CDATA section, and with its layer in each base64 form, so that damage reaches the inflaters
// too.
QList<QByteArray> seedDocuments(const TempProject& project, const QString& path)
{
    auto state = std::make_unique<MapEditorState>();
    loadTileSheet(*state, project.writePng(QStringLiteral("tiles.png"), QSize(160, 120)));
    splitTileSheet(*state, 10, 10);
    defineFieldSize(*state, 10, 10, QSize(1170, 944), QSize(192, 120));
    std::vector<std::uint32_t> gids;
    for (int row = 0; row < state->mapRows; ++row)
        for (int column = 0; column < state->mapColumns; ++column) {
            state->mapCells[column][row] = (column * 7 + row * 3) % 101;
            gids.push_back(std::uint32_t(state->mapCells[column][row]));
        }
    for (int i = 0; i < 6; ++i) {
        pressOnCanvas(*state, MarkKind::obstacle, {i * 20, 100 - i});
        releaseOnCanvas(*state, MarkKind::obstacle, {50 - i * 9, i * 7});
    }
    pressOnCanvas(*state, MarkKind::entry, {33, 44});
    pressOnCanvas(*state, MarkKind::exit, {150, 100});
    releaseOnCanvas(*state, MarkKind::exit, {170, 110});
    pressOnCanvas(*state, MarkKind::guard, {9, 9});
    saveMapDocument(*state, path);

    const QString saved = QString::fromUtf8(readAll(path));
    const QRegularExpression data(QStringLiteral("<data encoding=\"csv\">.*</data>"),
                                  QRegularExpression::DotMatchesEverythingOption);
    QString csvInCdata = saved;
    csvInCdata.replace(QRegularExpression(QStringLiteral("(<data encoding=\"csv\">)(.*)(</data>)"),
                                          QRegularExpression::DotMatchesEverythingOption),
                       QStringLiteral("\\1<![CDATA[\\2]]>\\3"));
    if (csvInCdata == saved)
        qFatal("the saved document has no CSV layer to put in a CDATA section");
    QList<QByteArray> documents{saved.toUtf8(), csvInCdata.toUtf8()};
    for (const char* compression : {"", "zlib", "gzip", "zstd"}) {
        const QString attribute =
            *compression ? QStringLiteral(" compression=\"%1\"").arg(QLatin1String(compression))
                         : QString();
        QString changed = saved;
        if (!changed.contains(data))
            qFatal("the saved document has no CSV layer");
        changed.replace(data, QStringLiteral("<data encoding=\"base64\"%1>\n   %2\n  </data>")
                                  .arg(attribute, base64Gids(gids, QLatin1String(compression))));
        documents.append(changed.toUtf8());
    }
    return documents;
}

const char* const kAttributeValues[] = {"",
                                        "-1",
                                        "0",
                                        "1",
                                        "2",
                                        "16",
                                        "501",
                                        "502",
                                        "65536",
                                        "2147483647",
                                        "2147483648",
                                        "-2147483649",
                                        "99999999999999999999",
                                        "1e308",
                                        "-1e308",
                                        "nan",
                                        "inf",
                                        "3.5",
                                        "abc",
                                        "isometric",
                                        "orthogonal",
                                        "zlib",
                                        "gzip",
                                        "zstd",
                                        "lzma",
                                        "csv",
                                        "base64",
                                        "вх",
                                        "entry",
                                        "obstacle",
                                        "../res/tiles.png",
                                        "/nonexistent.png",
                                        "res",
                                        "&amp;",
                                        "2147483649"};

// One spoiled copy: bytes flipped, the tail cut, an attribute's value changed, a piece removed
// or doubled, or a digit changed.
QByteArray mutated(const QByteArray& document, std::mt19937& random)
{
    QByteArray bytes = document;
    auto below = [&](qsizetype n) {
        return qsizetype(
            std::uniform_int_distribution<qsizetype>(0, std::max<qsizetype>(n, 1) - 1)(random));
    };
    switch (below(6)) {
    case 0:
        for (qsizetype flips = 1 + below(3); flips > 0; --flips)
            bytes[below(bytes.size())] = char(bytes[below(bytes.size())] ^ char(1 + below(255)));
        break;
    case 1:
        bytes.truncate(below(bytes.size()));
        break;
    case 2: {
        QList<qsizetype> starts;
        for (qsizetype at = bytes.indexOf("=\""); at >= 0; at = bytes.indexOf("=\"", at + 2))
            starts.append(at + 2);
        const qsizetype start = starts[below(starts.size())];
        const qsizetype end = bytes.indexOf('"', start);
        bytes.replace(start, end - start,
                      kAttributeValues[below(qsizetype(std::size(kAttributeValues)))]);
        break;
    }
    case 3: {
        const qsizetype start = below(bytes.size());
        bytes.remove(start, 1 + below(40));
        break;
    }
    case 4: {
        const qsizetype start = below(bytes.size());
        bytes.insert(start, bytes.mid(start, 1 + below(200)));
        break;
    }
    default: {
        const qsizetype at = below(bytes.size());
        for (qsizetype i = at; i < bytes.size(); ++i)
            if (bytes[i] >= '0' && bytes[i] <= '9') {
                bytes[i] = char('0' + below(10));
                break;
            }
        break;
    }
    }
    return bytes;
}

} // namespace

class MapDocumentMutationTest : public QObject
{
    Q_OBJECT

private slots:
    // Each spoiled copy is opened or refused with a message; nothing else may happen (the
    // sanitizer build turns a crash, an overrun or a leak into a failure).
    void spoiledDocumentsAreOpenedOrRefused()
    {
        TempProject project;
        QVERIFY(QDir(project.path()).mkdir(QStringLiteral("maps")));
        const QString seedPath =
            project.folder(QStringLiteral("maps")) + QStringLiteral("/seed.tmx");
        const QList<QByteArray> seeds = seedDocuments(project, seedPath);
        const QString path =
            project.folder(QStringLiteral("maps")) + QStringLiteral("/mutated.tmx");

        const QString copyPath = project.bmp() + QStringLiteral("/qwer.bmp");
        const QByteArray copyBefore = readAll(copyPath);

        std::mt19937 random(20240611);
        constexpr int kCopies = 3000;
        int opened = 0;
        int refused = 0;
        const auto session = std::make_unique<MapEditorState>();
        struct Built
        {
            MapDocument document;
            bool opened = false;
        };
        std::vector<Built> built;
        // One sentence: the file, the line where it is known, the reason, and the closing period
        // as the one rule sets it.
        const QRegularExpression refusal(
            QStringLiteral("^Не удалось открыть карту \"%1\"( \\(строка [1-9][0-9]*\\))?: .{3,}$")
                .arg(QRegularExpression::escape(path)),
            QRegularExpression::DotMatchesEverythingOption);
        for (int copy = 0; copy < kCopies; ++copy) {
            const QByteArray& seed = seeds[copy % seeds.size()];
            QVERIFY(writeAll(path, mutated(seed, random)));
            std::optional<MapDocument> document;
            try {
                document = readMapDocument(path);
            } catch (const KitError& error) {
                QVERIFY2(refusal.match(error.text()).hasMatch(), qPrintable(error.text()));
                QVERIFY2(withClosingPeriod(error.text()) == error.text(), qPrintable(error.text()));
                ++refused;
                continue;
            }
            // Many copies read as a document already seen (a name or a digit of an unused
            // slot changed): building the state again would show nothing new.
            const auto seen = std::find_if(built.begin(), built.end(),
                                           [&](const Built& b) { return b.document == *document; });
            if (seen != built.end()) {
                ++(seen->opened ? opened : refused);
                continue;
            }
            // The sheet itself is read only now; a document that names another file as its
            // sheet may still fail here, with the reader's message.
            try {
                const MapEditorState state =
                    mapEditorStateOf(*document, SheetLoad::withoutCopy, *session);
                QVERIFY(state.mapColumns >= 1 && state.mapColumns <= kMaxMapCells);
                QCOMPARE(state.tileCount, document->tileCount);
                QCOMPARE(mapDocumentOf(state).cells, document->cells);
                built.push_back({*document, true});
                ++opened;
            } catch (const KitError& error) {
                QVERIFY2(!error.text().isEmpty(), "a refusal without a message");
                built.push_back({*document, false});
                ++refused;
            }
        }
        qInfo("%d spoiled copies opened, %d refused; %d states built", opened, refused,
              int(built.size()));
        QCOMPARE(opened + refused, kCopies);
        QVERIFY(opened > kCopies / 20);
        QVERIFY(refused > kCopies / 4);
        QCOMPARE(readAll(copyPath), copyBefore); // no BMP copy was written
    }
};

QTEST_GUILESS_MAIN(MapDocumentMutationTest)
#include "tst_map_document_mutation.moc"
