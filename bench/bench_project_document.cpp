// Reading the largest project document the kit accepts (every text at its longest, Cyrillic,
// and as many stages as 4 MB hold), beside the XML reader merely tokenizing the same bytes; and
// refusing a 4 MB document that is one element with 350,000 attributes, which the XML reader
// alone would take minutes over.

#include "core/project_document/project_document.h"
#include "xml_tokens.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>

namespace {

QString longestText(int seed)
{
    QString text(kLongestText, QChar(0x0430 + seed % 32)); // а, б, …
    text[0] = QLatin1Char('#');
    return text;
}

// The work with every text at its longest and the stages the document's bound leaves room for.
ProjectWork largestWork(const QString& folder)
{
    ProjectWork work;
    int seed = 0;
    for (QString& box : work.engine.heroStoryboard)
        box = longestText(seed++);
    for (QString& box : work.engine.enemyStoryboard)
        box = longestText(seed++);
    for (QString& key : work.engine.keyCells)
        key = longestText(seed++);
    work.engine.codeFileName = longestText(seed++);
    work.linker.firstStage = longestText(seed++);
    for (auto& row : work.linker.transitions)
        for (QString& cell : row)
            cell = longestText(seed++);
    // Each stage takes its text's 8 KB in UTF-8 and a few bytes of markup.
    const qint64 stageBytes = 2 * kLongestText + 64;
    while (projectDocumentBytes(work, folder).size() + stageBytes < kLargestProjectDocument &&
           work.linker.stages.size() < kMostStages)
        work.linker.stages << longestText(seed++);
    return work;
}

struct Fixture
{
    QTemporaryDir dir;
    QString largest;        // a project folder holding the largest accepted document
    QString manyAttributes; // one holding a 4 MB document of one element's attributes
    QByteArray largestBytes;
    QByteArray manyAttributesBytes;

    Fixture()
    {
        if (!dir.isValid())
            std::abort();
        largest = project(QStringLiteral("largest"));
        largestBytes = projectDocumentBytes(largestWork(largest), largest);
        write(largest, largestBytes);
        manyAttributes = project(QStringLiteral("attributes"));
        manyAttributesBytes = "<brelvantProject version=\"2\">\n<engine";
        for (int i = 0; i < 350000; ++i)
            manyAttributesBytes += " a" + QByteArray::number(i) + "=\"\"";
        manyAttributesBytes += "/></brelvantProject>\n";
        write(manyAttributes, manyAttributesBytes);
    }

    QString project(const QString& name)
    {
        if (!QDir(dir.path()).mkdir(name))
            std::abort();
        return dir.filePath(name);
    }

    static void write(const QString& folder, const QByteArray& bytes)
    {
        QFile file(projectDocumentPath(folder));
        if (bytes.size() > kLargestProjectDocument || !file.open(QIODevice::WriteOnly) ||
            file.write(bytes) != bytes.size())
            std::abort();
    }
};

Fixture& fixture()
{
    static Fixture shared;
    return shared;
}

// The XML reader alone: every token of the file, nothing kept.
void TokenizeTheLargestDocument(benchmark::State& run)
{
    Fixture& f = fixture();
    for (auto _ : run) {
        const std::optional<qint64> tokens = xmlTokens(f.largestBytes);
        if (!tokens)
            run.SkipWithError("the document is no XML");
        benchmark::DoNotOptimize(tokens);
    }
    run.SetBytesProcessed(run.iterations() * f.largestBytes.size());
}
BENCHMARK(TokenizeTheLargestDocument)->Unit(benchmark::kMillisecond)->UseRealTime();

// The largest document the kit accepts, read from its file with every check.
void ReadTheLargestDocument(benchmark::State& run)
{
    Fixture& f = fixture();
    for (auto _ : run)
        benchmark::DoNotOptimize(readProjectDocument(f.largest));
    run.SetBytesProcessed(run.iterations() * f.largestBytes.size());
}
BENCHMARK(ReadTheLargestDocument)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 4 MB start tag of 350,000 attributes, refused before the XML reader sees it.
void RefuseOneElementOfManyAttributes(benchmark::State& run)
{
    Fixture& f = fixture();
    for (auto _ : run) {
        try {
            readProjectDocument(f.manyAttributes);
            run.SkipWithError("the document was taken");
        } catch (const std::exception& refusal) {
            if (!std::strstr(refusal.what(), "атрибутов"))
                run.SkipWithError("the document was refused for another reason");
        }
    }
    run.SetBytesProcessed(run.iterations() * f.manyAttributesBytes.size());
}
BENCHMARK(RefuseOneElementOfManyAttributes)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
