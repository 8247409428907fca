// The game's descriptor, the JAR's manifest and the JAD, for a table of what the author types
// on the code tab: each read back by Java's own manifest reader, as a phone's installer reads
// them, or refused with the box named where a phone would refuse it.

#include "core/game_build/game_icon.h"
#include "core/game_build/midlet_descriptor.h"
#include "support/game_fixture.h"

#include <QRegularExpression>
#include <QTest>
#include <QUrl>

using Attributes = QMap<QString, QString>;

class MidletDescriptorTest : public QObject
{
    Q_OBJECT

private slots:
    // The attributes that name the game, as the manifest and the JAD both hold them.
    void attributesAsJavaReadsThem_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("vendor");
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("icon");
        QTest::addColumn<Attributes>("expected"); // the MIDlet-* attributes, no other

        const auto attributes = [](const QString& name, const QString& vendor,
                                   const QString& version, bool icon) {
            Attributes expected{
                {"MIDlet-1", name + (icon ? ", /game_icon.png" : ", ") + ", GameMidlet"},
                {"MIDlet-Name", name},
                {"MIDlet-Vendor", vendor},
                {"MIDlet-Version", version}};
            if (icon)
                expected.insert("MIDlet-Icon", "/game_icon.png");
            return expected;
        };
        const auto row = [&](const char* tag, const QString& fileName, const QString& name,
                             const QString& vendor, const QString& version, bool icon,
                             const QString& shownName, const QString& shownVendor,
                             const QString& shownVersion) {
            QTest::newRow(tag) << fileName << name << vendor << version << icon
                               << attributes(shownName, shownVendor, shownVersion, icon);
        };
        // Empty boxes keep what the kit wrote before they were there.
        row("nothing but the file name", "Game1", "", "", "", false, "Game1", "Game1", "1.0.0");
        row("a name of 1 character", "Game1", "G", "", "", false, "G", "Game1", "1.0.0");
        const QString longest = QStringLiteral("Ж").repeated(32);
        row("a name of 32 letters, its line wrapped", "Game1", longest, "", "", false, longest,
            "Game1", "1.0.0");
        row("a file name of 32 characters as the name", "G" + QString(31, 'x'), "", "", "", false,
            "G" + QString(31, 'x'), "G" + QString(31, 'x'), "1.0.0");
        row("a maker with a comma", "Game1", "Игра", "Студия, Ltd.", "", false, "Игра",
            "Студия, Ltd.", "1.0.0");
        row("a version of one number", "Game1", "", "", "1", false, "Game1", "Game1", "1.0");
        row("a version of two numbers", "Game1", "", "", "0.99", false, "Game1", "Game1", "0.99");
        row("a version of three numbers", "Game1", "", "", "1.2.3", false, "Game1", "Game1",
            "1.2.3");
        row("an icon", "Game1", "Лес", "Я", "2.0", true, "Лес", "Я", "2.0");
        row("names that the JAR's address escapes", "Моя игра #2 (50%)", "", "", "", true,
            "Моя игра #2 (50%)", "Моя игра #2 (50%)", "1.0.0");
    }

    void attributesAsJavaReadsThem()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, name);
        QFETCH(QString, vendor);
        QFETCH(QString, version);
        QFETCH(bool, icon);
        QFETCH(Attributes, expected);
        const MidletSuite suite{fileName, name, vendor, version,
                                icon ? QLatin1String(kIconResource) : QString()};
        QCOMPARE(midletSuiteProblem(suite), QString());

        Attributes manifest;
        QString failure = readDescriptorWithJava(manifestBytes(suite), &manifest);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        Attributes jad;
        failure = readDescriptorWithJava(jadText(suite, 12345).toUtf8(), &jad);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        Attributes both = expected;
        both.insert("MicroEdition-Profile", "MIDP-2.0");
        both.insert("MicroEdition-Configuration", "CLDC-1.1");
        Attributes inManifest = both;
        inManifest.insert("Manifest-Version", "1.0");
        QCOMPARE(manifest, inManifest);

        // The JAD names the JAR beside it, escaped as an address, and its size.
        const QString url = jad.take("MIDlet-Jar-URL");
        QVERIFY2(QRegularExpression("^([A-Za-z0-9._~-]|%[0-9A-F]{2})+$").match(url).hasMatch(),
                 qPrintable(url));
        QCOMPARE(QUrl::fromPercentEncoding(url.toLatin1()), fileName + ".jar");
        QCOMPARE(jad.take("MIDlet-Jar-Size"), QString("12345"));
        QCOMPARE(jad, both);

        // No line of the manifest is longer than a JAR's 72 bytes.
        for (const QByteArray& line : manifestBytes(suite).split('\n'))
            QVERIFY2(line.size() <= 73, line.constData()); // with its CR
    }

    // What a phone would refuse is refused before the build writes anything, naming the box.
    void refusals_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("vendor");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QStringList>("saying");

        const auto row = [](const char* tag, const QString& fileName, const QString& name,
                            const QString& vendor, const QString& version,
                            const QStringList& saying) {
            QTest::newRow(tag) << fileName << name << vendor << version << saying;
        };
        row("a name of 33 letters", "Game1", QStringLiteral("Ж").repeated(33), "", "",
            {"«Название игры»", "длиннее 32 знаков"});
        row("a file name of 33 characters as the name", QString(33, 'x'), "", "", "",
            {"«Название файла»", "длиннее 32 знаков", "впишите", "«Название игры»"});
        row("a comma in the name", "Game1", "Лес, пещера", "", "",
            {"«Название игры» «Лес, пещера»", "с запятой", "MIDlet-1"});
        row("a comma in the file name as the name", "Лес, пещера", "", "", "",
            {"«Название файла»", "с запятой"});
        row("a line break in the name", "Game1", "Лес\nпещера", "", "",
            {"«Название игры»", "перевод строки"});
        row("blanks around the name", "Game1", " Лес", "", "",
            {"«Название игры»", "с пробелами по краям"});
        row("a line break in the maker", "Game1", "", "Студия\r\n", "",
            {"«Разработчик»", "перевод строки"});
        row("a tab in the maker", "Game1", "", "Сту\tдия", "", {"«Разработчик»"});
        row("four numbers", "Game1", "", "", "1.2.3.4",
            {"«Версия» «1.2.3.4»", "больше трёх чисел", "от 0 до 99"});
        row("a number over 99", "Game1", "", "", "100", {"«Версия» «100»", "число 100"});
        row("a number over 99 at the end", "Game1", "", "", "1.2.100", {"число 100"});
        row("a letter", "Game1", "", "", "1.a", {"«Версия» «1.a»", "не числа"});
        row("an empty part", "Game1", "", "", "1..2", {"«Версия» «1..2»"});
        row("a sign", "Game1", "", "", "-1", {"«Версия» «-1»"});
        row("blanks in the version", "Game1", "", "", "1.2 ", {"«Версия»"});
        row("other digits", "Game1", "", "", "١.٢", {"«Версия»"});
    }

    void refusals()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, name);
        QFETCH(QString, vendor);
        QFETCH(QString, version);
        QFETCH(QStringList, saying);
        const QString problem = midletSuiteProblem({fileName, name, vendor, version, QString()});
        QVERIFY2(!problem.isEmpty(), "not refused");
        for (const QString& part : saying)
            QVERIFY2(problem.contains(part), qPrintable(problem));
    }
};

QTEST_MAIN(MidletDescriptorTest)
#include "tst_midlet_descriptor.moc"
