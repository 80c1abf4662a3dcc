// Set names typed freely: quotes, brackets, commas, percent signs,
// backslashes, SQL fragments, tabs and line breaks, letters of other scripts,
// a thousand characters. One table of names drives the whole life of a set:
// stored through the dialog, listed, recalled, sorted, exported (the name also
// typed as the export note), renamed and deleted, the name intact at every
// step (a name is one line: a tab or a line break typed in it is a blank)
// and no statement changed by it.
// (test_store_ui and test_setslist_ui try a few of these names on the store,
// and on rename and delete.)
#include <QtTest>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>

#include "support/vt.h"
#include "test_faults_common.h"

using namespace veska;

namespace {

// The schema and the row that the set's life must leave alone.
QStringList untouched(const vt::ProgramDir &dir)
{
    auto db = vt::local(dir);
    QString error;
    QStringList out;
    if (auto rs = db->snapshot(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name"), &error))
        for (const QVariantList &row : rs->rows)
            out << row.value(0).toString() + QLatin1Char('|') + row.value(1).toString() + QLatin1Char('|') +
                       row.value(2).toString();
    if (auto rs = db->snapshot(QStringLiteral("SELECT * FROM sets WHERE setname IN ('All Houses', 'Bystander') "
                                              "ORDER BY setname"),
                               &error))
        for (const QVariantList &row : rs->rows)
            out << vt::rowText(row);
    return out;
}

// The name the input box gives for a typed one: tabs and line breaks as blanks.
QString oneLine(QString typed)
{
    for (const QChar c : {QLatin1Char('\t'), QLatin1Char('\n'), QLatin1Char('\r')})
        typed.replace(c, QLatin1Char(' '));
    return typed;
}

int occurrences(const QStringList &list, const QString &name)
{
    return int(std::count(list.begin(), list.end(), name));
}

} // namespace

class TestFaultsNames : public QObject {
    Q_OBJECT
private slots:
    void lifeOfASet_data()
    {
        QTest::addColumn<QString>("typedName");
        QTest::addColumn<QString>("typedRename");
        QTest::newRow("double quotes") << "He said \"gas\""
                                       << "\"\"\"";
        QTest::newRow("single quotes") << "O'Brien's"
                                       << "''''";
        QTest::newRow("brackets") << "[setname] (x) {y}"
                                  << "]]] [[[";
        QTest::newRow("commas") << "Single Family, Gas Heat, South"
                                << ", , ,";
        QTest::newRow("percent signs") << "100% electric %1 %2 %%"
                                       << "%s %n %1%2";
        QTest::newRow("backslashes") << "C:\\sets\\new \\n \\\\"
                                     << "\\'\\\"\\";
        QTest::newRow("statement ending") << "x'); DROP TABLE sets; --"
                                          << "'; DELETE FROM sets; --";
        QTest::newRow("always true") << "' OR '1'='1"
                                     << "\" OR \"\"=\"";
        QTest::newRow("bracketed statement") << "]; DELETE FROM sets; ["
                                             << "] asc, [setname";
        QTest::newRow("order fragment") << "[setname] desc"
                                        << "([total] / [sqft])";
        QTest::newRow("like patterns") << "%_%"
                                       << "_%_";
        QTest::newRow("tab") << "Gas\tSouth"
                             << "\t\t\t";
        QTest::newRow("line breaks") << "First line\nsecond line"
                                     << "\n\r\n\r end";
        QTest::newRow("blanks around") << "  padded  "
                                       << "   ";
        QTest::newRow("Latin letters with marks")
            << QStringLiteral("Maisons électriques – Zürich ß") << QStringLiteral("Zürich – Straße");
        QTest::newRow("Cyrillic and Greek") << QStringLiteral("Дома с газом Σπίτια") << QStringLiteral("Ωμέγα дом");
        QTest::newRow("Chinese and Japanese") << QStringLiteral("东北 住宅 東京の家") << QStringLiteral("新しい名前");
        QTest::newRow("right to left") << QStringLiteral("منازل \u05D1\u05EA\u05D9\u05DD") << QStringLiteral("بيوت");
        QTest::newRow("outside the basic plane")
            << QStringLiteral("\U0001F3E0 houses \U0001D11E") << QStringLiteral("\U0001F525\U0001F525\U0001F525");
        QTest::newRow("combining marks") << QStringLiteral("Cafe\u0301 e\u0308")
                                         << QStringLiteral("n\u0303n\u0303n\u0303");
        QTest::newRow("a thousand characters")
            << (QStringLiteral("Long [\"name\"], 'quoted' % \\ ") + QString(1000, QLatin1Char('z'))).left(1000)
            << QString(1000, QChar(0x00E9));
    }
    void lifeOfASet()
    {
        QFETCH(QString, typedName);
        QFETCH(QString, typedRename);
        const QString name = oneLine(typedName), renamed = oneLine(typedRename);
        vt::Program p;
        QVERIFY(p.w);
        QVERIFY(vt::addListed(p, QStringLiteral("Bystander"),
                              {{QStringLiteral("nblds"), 5.0}, {QStringLiteral("total"), 1.0}}));
        const QStringList before = untouched(p.dir);
        // The set's own ticks: mobile homes and single family attached.
        vt::find<QCheckBox>(p.w, QStringLiteral("Building(0)"))->setChecked(false);
        vt::find<QCheckBox>(p.w, QStringLiteral("Building(1)"))->setChecked(true);
        vt::find<QCheckBox>(p.w, QStringLiteral("Building(3)"))->setChecked(true);

        // Stored through the dialog, no other box on the way.
        {
            vt::ModalAnswerer a;
            a.text(typedName);
            vt::clickStore(p.w);
            QCOMPARE(a.unexpected(), 0);
            QCOMPARE(a.seen().size(), 1);
        }
        QCOMPARE(vt::names(p.dir), QStringList({allHousesName, QStringLiteral("Bystander"), name}));
        QCOMPARE(occurrences(vt::entries(p.w), name), 1);
        QCOMPARE(vt::selected(p.w), name);
        for (int g = 0; g < gridCount; ++g)
            QCOMPARE(vt::corner(p.w, g), name);
        QCOMPARE(vt::value(p.dir, name, QStringLiteral("Building")).toString(), QStringLiteral(" 1, 3"));

        // Stored again under the same name: the replace question, and still one row.
        {
            vt::ModalAnswerer a;
            a.text(typedName).button(QMessageBox::Yes);
            vt::clickStore(p.w);
            QCOMPARE(a.unexpected(), 0);
            QCOMPARE(a.seen().size(), 2);
            QCOMPARE(a.seen().at(1).title, QStringLiteral("Set Exists"));
            QVERIFY(a.seen().at(1).text.startsWith(name + QStringLiteral(" data set already exists.")));
        }
        QCOMPARE(vt::names(p.dir), QStringList({allHousesName, QStringLiteral("Bystander"), name}));
        QCOMPARE(occurrences(vt::entries(p.w), name), 1);

        // Recalled: away and back.
        {
            vt::ModalAnswerer a;
            QVERIFY(vt::clickEntry(p.w, allHousesName));
            QVERIFY(vt::find<QCheckBox>(p.w, QStringLiteral("Building(0)"))->isChecked());
            QVERIFY(vt::clickEntry(p.w, name));
            QCOMPARE(a.seen().size(), 0);
        }
        QCOMPARE(vt::corner(p.w), name);
        QVERIFY(vt::find<QCheckBox>(p.w, QStringLiteral("Building(3)"))->isChecked());
        QCOMPARE(vt::text(p.w, "nblds"), QStringLiteral("96,601"));

        // Sorted by name and by figures: still listed once, still selected.
        for (int key : {0, 1, 4, 13, 0}) {
            vt::ModalAnswerer a;
            vt::find<QAction>(p.w, QStringLiteral("sortsub1"), key)->trigger();
            QCOMPARE(a.seen().size(), 0);
            QCOMPARE(occurrences(vt::entries(p.w), name), 1);
            QCOMPARE(vt::entries(p.w).size(), 3);
            QCOMPARE(vt::selected(p.w), name);
        }
        // In the alphabetical order the names follow the database's order.
        QCOMPARE(vt::entries(p.w).first(), allHousesName);

        // Exported with the name as its note: both in the file as typed.
        QTemporaryDir out;
        const QString path = out.filePath(QStringLiteral("set.xls"));
        vt::find<QAction>(p.w, QStringLiteral("copy1"))->trigger();
        QWidget *dlg = vt::window(QStringLiteral("setupexport"));
        QVERIFY(dlg);
        dlg->findChild<QListWidget *>(QStringLiteral("List2"))->selectAll();
        {
            vt::ModalAnswerer a;
            a.text(typedName).file(path).button(QMessageBox::Ok);
            QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("AddNote")), Qt::LeftButton);
            QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("export")), Qt::LeftButton);
            QCOMPARE(a.unexpected(), 0);
            QCOMPARE(a.seen().size(), 3);
            QCOMPARE(a.seen().at(2).text, name + QStringLiteral(" data set exported to ") + path);
        }
        const QString written = QString::fromUtf8(vt::readBytes(path));
        QVERIFY(written.startsWith(QStringLiteral("Export Note: ") + name + QStringLiteral("\n\r")));
        QVERIFY(written.contains(name + QLatin1Char('\t')));
        QVERIFY(written.contains(QStringLiteral("Mobile Home")));

        // Renamed: the prompt shows the name, the row takes the new one.
        {
            vt::ModalAnswerer a;
            a.text(typedRename);
            vt::popUp(p.w, 0);
            QCOMPARE(a.unexpected(), 0);
            QCOMPARE(a.seen().size(), 1);
            QCOMPARE(a.seen().at(0).text,
                     QStringLiteral("Enter a new name for the ") + name + QStringLiteral(" data set:"));
            QCOMPARE(a.seen().at(0).defaultText, name);
        }
        QCOMPARE(vt::names(p.dir), QStringList({allHousesName, QStringLiteral("Bystander"), renamed}));
        QCOMPARE(vt::selected(p.w), renamed);
        QCOMPARE(vt::corner(p.w), renamed);
        QCOMPARE(occurrences(vt::entries(p.w), name), 0);
        QCOMPARE(vt::value(p.dir, renamed, QStringLiteral("Building")).toString(), QStringLiteral(" 1, 3"));

        // Deleted: the question names it, and only its row goes.
        {
            vt::ModalAnswerer a;
            a.button(QMessageBox::Yes);
            vt::popUp(p.w, 1);
            QCOMPARE(a.unexpected(), 0);
            QCOMPARE(a.seen().size(), 1);
            QVERIFY(a.seen().at(0).text.startsWith(QStringLiteral("Are you sure you want to Permanently Remove the ") +
                                                   renamed + QStringLiteral(" data set from the list?")));
        }
        QCOMPARE(vt::names(p.dir), QStringList({allHousesName, QStringLiteral("Bystander")}));
        QCOMPARE(vt::entries(p.w), QStringList({allHousesName, QStringLiteral("Bystander")}));
        QCOMPARE(untouched(p.dir), before);
        QCOMPARE(vt::integrity(p.dir.file(localFile)), QStringLiteral("ok"));
    }
};

QTEST_MAIN(TestFaultsNames)
#include "test_faults_names.moc"
