// The template engine the kit's generated texts are filled with: placeholders by name, blocks
// that take their line's indentation, sections repeated for their items, and every refusal.

#include "core/text_template.h"
#include "support/raised_errors.h"
#include "support/temp_project.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

using Values = std::function<TemplateValues()>;

QString filled(const QString& text, const TemplateValues& values)
{
    return TextTemplate(QStringLiteral("Test.java.in"), text).fill(values);
}

// The section "rows" with one item for each number, its value "n".
TemplateValues rows(int count)
{
    std::vector<TemplateValues> items;
    for (int i = 0; i < count; ++i)
        items.push_back(TemplateValues().set("n", i + 1));
    return TemplateValues().setSection("rows", items);
}

const char kRowsTemplate[] = "switch (stage) {\n"
                             "${#rows}\n"
                             "case ${n}:\n"
                             "    run${n}();\n"
                             "    break;\n"
                             "${/rows}\n"
                             "}\n";

} // namespace

Q_DECLARE_METATYPE(Values)

class TestTextTemplate : public QObject
{
    Q_OBJECT

private slots:
    void placeholdersTakeTheirValues()
    {
        const QString text = filled("int a = ${first}, b = ${second};\nint c = ${first}${first};\n",
                                    TemplateValues().set("first", -12).set("second", "x + 1"));
        QCOMPARE(text, QString("int a = -12, b = x + 1;\nint c = -12-12;\n"));
        // The last line keeps its missing line end, and "$" alone is text.
        QCOMPARE(filled("a$b ${c}", TemplateValues().set("c", "$")), QString("a$b $"));
        QCOMPARE(filled("", {}), QString());
    }

    void blocksTakeTheirLinesIndentation_data()
    {
        QTest::addColumn<QString>("templateText");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");

        QTest::newRow("lines") << "{\n    ${body}\n}\n"
                               << "a();\nif (b)\n    c();"
                               << "{\n    a();\n    if (b)\n        c();\n}\n";
        QTest::newRow("a line end at the value's end makes no extra line")
            << "{\n    ${body}\n}\n"
            << "a();\nb();\n"
            << "{\n    a();\n    b();\n}\n";
        QTest::newRow("an empty line stays empty, without blanks")
            << "{\n\t\t${body}\n}\n"
            << "a();\n\nb();\n"
            << "{\n\t\ta();\n\n\t\tb();\n}\n";
        QTest::newRow("one line") << "{\n    ${body}\n}\n"
                                  << "a();"
                                  << "{\n    a();\n}\n";
        QTest::newRow("empty: no line at all") << "{\n    ${body}\n}\n"
                                               << ""
                                               << "{\n}\n";
        QTest::newRow("at the template's end, without a line end") << "{\n  ${body}"
                                                                   << "a\nb\n"
                                                                   << "{\n  a\n  b";
        QTest::newRow("not alone on its line: the value as it is") << "{ ${body}\n}\n"
                                                                   << "a();\nb();"
                                                                   << "{ a();\nb();\n}\n";
        QTest::newRow("text after it: the value as it is") << "    ${body} // end\n"
                                                           << "a\nb"
                                                           << "    a\nb // end\n";
    }

    void blocksTakeTheirLinesIndentation()
    {
        QFETCH(QString, templateText);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        QCOMPARE(filled(templateText, TemplateValues().set("body", value)), expected);
    }

    void sectionsRepeatForTheirItems_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected");

        QTest::newRow("none") << 0 << "switch (stage) {\n}\n";
        QTest::newRow("one") << 1 << "switch (stage) {\ncase 1:\n    run1();\n    break;\n}\n";
        QTest::newRow("three") << 3
                               << "switch (stage) {\n"
                                  "case 1:\n    run1();\n    break;\n"
                                  "case 2:\n    run2();\n    break;\n"
                                  "case 3:\n    run3();\n    break;\n"
                                  "}\n";
    }

    void sectionsRepeatForTheirItems()
    {
        QFETCH(int, count);
        QFETCH(QString, expected);
        QCOMPARE(filled(kRowsTemplate, rows(count)), expected);
    }

    void sectionsNestAndStandInSeveralPlaces()
    {
        // The marks may be indented; a placeholder takes its own item's value first, then
        // that of the items around it, then the template's.
        const char* const text = "${#stages}\n"
                                 "    ${#level}\n"
                                 "${kind} ${index}: ${name}\n"
                                 "    ${/level}\n"
                                 "${/stages}\n"
                                 "--\n"
                                 "${#stages}\n"
                                 "${index} ${kind}\n"
                                 "${/stages}\n";
        std::vector<TemplateValues> stages;
        stages.push_back(
            TemplateValues().set("index", 0).set("name", "Menu").setSectionIf("level", false));
        stages.push_back(TemplateValues()
                             .set("index", 1)
                             .set("name", "Etap0")
                             .setSectionIf("level", true, TemplateValues().set("name", "Ogetap0")));
        stages.push_back(TemplateValues()
                             .set("index", 2)
                             .set("kind", "own")
                             .setSectionIf("level", true, TemplateValues().set("name", "Ogetap1")));
        const TemplateValues values =
            TemplateValues().set("kind", "level").setSection("stages", stages);
        QCOMPARE(filled(text, values),
                 QString("level 1: Ogetap0\nown 2: Ogetap1\n--\n0 level\n1 level\n2 own\n"));
    }

    void fillingRefuses_data()
    {
        QTest::addColumn<QString>("templateText");
        QTest::addColumn<Values>("values");
        QTest::addColumn<QStringList>("saying");

        const QString rowsText = kRowsTemplate;
        QTest::newRow("a value the template has no place for")
            << rowsText << Values([] { return rows(1).set("heroStep", 2); })
            << QStringList{"«Test.java.in»", "«${heroStep}»", "нет места"};
        QTest::newRow("a section the template does not have")
            << rowsText << Values([] { return rows(1).setSection("cases", {}); })
            << QStringList{"«Test.java.in»", "«${#cases}»", "нет раздела"};
        QTest::newRow("a value in an item that its section has no place for")
            << rowsText << Values([] {
                   return TemplateValues().setSection("rows",
                                                      {TemplateValues().set("n", 1).set("m", 2)});
               })
            << QStringList{"«Test.java.in»", "«${#rows}»", "«${m}»", "нет места"};
        QTest::newRow("a value missing")
            << "a\nint ${a} = ${b};\n"
            << Values([] { return TemplateValues().set("a", "x"); })
            << QStringList{"«Test.java.in»", "строка 2", "«${b}»", "нет значения"};
        QTest::newRow("a value missing in an item") << rowsText << Values([] {
            return TemplateValues().setSection("rows",
                                               {TemplateValues().set("n", 1), TemplateValues()});
        }) << QStringList{"«Test.java.in»", "строка 3", "«${n}»", "нет значения"};
        QTest::newRow("a block value missing")
            << "{\n    ${body}\n}\n"
            << Values([] { return TemplateValues(); })
            << QStringList{"«Test.java.in»", "строка 2", "«${body}»", "нет значения"};
        QTest::newRow("a section's items missing")
            << rowsText << Values([] { return TemplateValues(); })
            << QStringList{"«Test.java.in»", "строка 2", "«${#rows}»", "не заданы"};
        QTest::newRow("a placeholder left in the text")
            << "int a = ${a};\n"
            << Values([] { return TemplateValues().set("a", "${heroStep}"); })
            << QStringList{"«Test.java.in»", "осталась", "«${heroStep}»"};
        QTest::newRow("a placeholder's start left in the text")
            << "${#rows}\n${n}\n${/rows}\n"
            << Values([] {
                   return TemplateValues().setSection(
                       "rows", {TemplateValues().set("n", "1"), TemplateValues().set("n", "${")});
               })
            << QStringList{"«Test.java.in»", "осталась", "«${»"};
    }

    void fillingRefuses()
    {
        QFETCH(QString, templateText);
        QFETCH(Values, values);
        QFETCH(QStringList, saying);
        const TextTemplate textTemplate(QStringLiteral("Test.java.in"), templateText);
        const QString refusal = errorTextOf([&] { textTemplate.fill(values()); });
        for (const QString& part : saying)
            QVERIFY2(refusal.contains(part), qPrintable(refusal));
    }

    void templatesOutOfOrderAreRefused_data()
    {
        QTest::addColumn<QString>("templateText");
        QTest::addColumn<QStringList>("saying");

        QTest::newRow("a section not closed") << "a\n${#rows}\nb\n"
                                              << QStringList{"строка 2", "«${#rows}»", "не закрыт"};
        QTest::newRow("a section closed that is not open")
            << "a\n${/rows}\n"
            << QStringList{"строка 2", "«${/rows}»", "не открыт"};
        QTest::newRow("another section closed")
            << "${#a}\n${#b}\n${/a}\n${/b}\n"
            << QStringList{"строка 3", "«${/a}»", "«${#b}»", "строка 2"};
        QTest::newRow("a section mark within a line")
            << "x\nint a; ${#rows}\n${/rows}\n"
            << QStringList{"строка 2", "«${#rows}»", "одна"};
        QTest::newRow("a closing mark within a line")
            << "${#rows}\n${/rows} x\n"
            << QStringList{"строка 2", "«${/rows}»", "одна"};
        QTest::newRow("a name with a blank")
            << "int a = ${hero Step};\n"
            << QStringList{"строка 1", "«${hero Step}»", "не подстановка"};
        QTest::newRow("a name with a Cyrillic letter") << "int a = ${шаг};\n"
                                                       << QStringList{"строка 1", "не подстановка"};
        QTest::newRow("no closing brace")
            << "a\nb\nint a = ${heroStep;\n"
            << QStringList{"строка 3", "«${heroStep;»", "не подстановка"};
        QTest::newRow("an empty name") << "${}\n"
                                       << QStringList{"строка 1", "«${}»", "не подстановка"};
    }

    void templatesOutOfOrderAreRefused()
    {
        QFETCH(QString, templateText);
        QFETCH(QStringList, saying);
        const QString refusal =
            errorTextOf([&] { TextTemplate(QStringLiteral("Test.java.in"), templateText); });
        QVERIFY2(refusal.startsWith("Шаблон «Test.java.in», строка "), qPrintable(refusal));
        for (const QString& part : saying)
            QVERIFY2(refusal.contains(part), qPrintable(refusal));
    }

    void aTemplateIsReadFromItsFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Screen.java.in");
        writeAll(path, "int a = ${a}; // «${b}»\n");
        const TextTemplate fromFile = TextTemplate::fromFile(path);
        QCOMPARE(fromFile.name(), QString("Screen.java.in"));
        QCOMPARE(fromFile.fill(TemplateValues().set("a", 1).set("b", "б")),
                 QString("int a = 1; // «б»\n"));

        const QString refusal =
            errorTextOf([&] { TextTemplate::fromFile(dir.filePath("Missing.java.in")); });
        QVERIFY2(refusal.startsWith("Шаблон «Missing.java.in» не прочитан: "), qPrintable(refusal));
    }
};

QTEST_APPLESS_MAIN(TestTextTemplate)
#include "tst_text_template.moc"
