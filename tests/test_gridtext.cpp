// The figures on show as tab-separated text: the summary section and the four grids.
#include <QtTest>
#include <QClipboard>
#include <QTextEdit>

#include "export/gridtext.h"
#include "support/vt.h"

using namespace veska;

// Feeds `gridText` fixed summary strings and grids whose cells spell out their own position, then
// compares its text with expectations put together by the helpers here. Section 0 is the summary
// and 1 to 4 are the grids; numbers outside that range give empty text and no errors. The last
// test drives the program's window instead and reads the result from the clipboard. Declaring the
// metatype lets `SummaryTexts` travel through a test data column.
Q_DECLARE_METATYPE(veska::SummaryTexts)

namespace {
// The line feed comes first, so two breaks in a row read "\n\r\n\r"; the searches and counts below
// depend on this exact order.
const QString nl = QStringLiteral("\n\r");

SummaryTexts shownSummary()
{
    // The values are positional: the occupants (253,144) stand before the floorspace (168,003.7)
    // here, although the text prints them after it.
    return {"96,601", "7,111", "253,144", "168,003.7", "1.7", "$25,000 - $27,499"};
}

// A grid whose every cell names its place, so any cell out of place shows.
GridTexts placedGrids()
{
    GridTexts t;
    for (int g = 0; g < gridCount; ++g)
        for (int r = 0; r < gridRows; ++r)
            for (int c = 0; c < gridCols; ++c)
                t[size_t(g)][size_t(r)][size_t(c)] = QStringLiteral("g%1r%2c%3").arg(g).arg(r).arg(c);
    // Emptying the whole row makes its line vanish from the expected text, so the expectations for
    // section 2 must skip it as well.
    t[1][1] = {}; // the main-fuels expenditure grid leaves row 1 empty
    return t;
}

// Every cell is followed by a tab, the last one too, so a row ends in "\t\n\r".
QString rowLine(int g, int r)
{
    QString line;
    for (int c = 0; c < gridCols; ++c)
        line += QStringLiteral("g%1r%2c%3\t").arg(g).arg(r).arg(c);
    return line + nl;
}

QString summaryText(const QStringList &leaveOut = {})
{
    // Numbers lose their commas and get a blank where a minus would stand: "96,601" becomes "
    // 96601". The 1.7 appears under two labels because both lines are fed from the one field
    // `floorspaceperbld`.
    const QList<QPair<QString, QString>> lines = {
        {"Estimated Number of Households (Thousands)", " 96601"},
        {"Number of Households in Survey", " 7111"},
        {"Estimated Total Floorspace (Million Sq. Ft.)", " 168003.7"},
        {"Estimated Floorspace per Building (Thousand Sq. Ft.)", " 1.7"},
        {"Estimated Number of Occupants (Thousands)", " 253144"},
        {"Estimated Floorspace per Household (Sq. Ft.)", " 1.7"},
    };
    QString text = "General Household Data:" + nl;
    for (const auto &[label, value] : lines)
        if (!leaveOut.contains(label))
            text += label + "\t" + value + nl;
    // The income range is text, not a number, so it keeps its commas and dollar signs and is never
    // among the lines left out.
    return text + "Estimated Household Income Range ($)\t$25,000 - $27,499" + nl + nl;
}
} // namespace

class TestGridText : public QObject {
    Q_OBJECT
private slots:
    void sections_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("expected");
        QTest::newRow("summary") << 0 << summaryText();
        const char *titles[] = {"Main Fuels: Consumption", "Main Fuels: Expenditures", "End-Use: Consumption",
                                "End-Use: Expenditures"};
        for (int g = 0; g < gridCount; ++g) {
            QString text = nl + titles[g] + nl;
            for (int r = 0; r < gridRows; ++r)
                if (!(g == 1 && r == 1))
                    text += rowLine(g, r);
            // Grid `g` is section `g + 1`, because 0 is taken by the summary.
            QTest::addRow("grid %d", g) << g + 1 << text;
        }
        QTest::newRow("section 5") << 5 << QString();
        QTest::newRow("section -1") << -1 << QString();
    }
    void sections()
    {
        QFETCH(int, section);
        QFETCH(QString, expected);
        const GridText out = gridText(section, shownSummary(), placedGrids());
        QCOMPARE(out.text, expected);
        QVERIFY(out.errors.isEmpty());
    }

    void lineCounts()
    {
        // Empty first line, title, then rows 0 to 7 (row 1 left out of section 2).
        QCOMPARE(gridText(1, shownSummary(), placedGrids()).text.count(nl), 10);
        QCOMPARE(gridText(2, shownSummary(), placedGrids()).text.count(nl), 9);
        // A carriage return directly before a break would be an empty line inside the section. The
        // break that opens the text does not match, as nothing precedes it.
        QVERIFY(!gridText(3, shownSummary(), placedGrids()).text.contains(QLatin1Char('\r') + QString(nl)));
    }

    void boxWithoutNumber_data()
    {
        QTest::addColumn<SummaryTexts>("summary");
        QTest::addColumn<QStringList>("missing");
        SummaryTexts s = shownSummary();
        s.nblds.clear();
        QTest::newRow("households round to 0") << s << QStringList{"Estimated Number of Households (Thousands)"};
        s = shownSummary();
        s.floorspaceperbld = "n/a";
        // One unreadable box drops both lines it feeds, so this row expects two errors, not one.
        QTest::newRow("floorspace per building twice")
            << s
            << QStringList{"Estimated Floorspace per Building (Thousand Sq. Ft.)",
                           "Estimated Floorspace per Household (Sq. Ft.)"};
    }
    void boxWithoutNumber()
    {
        QFETCH(SummaryTexts, summary);
        QFETCH(QStringList, missing);
        const GridText out = gridText(0, summary, placedGrids());
        QCOMPARE(out.text, summaryText(missing));
        QCOMPARE(out.errors.size(), missing.size());
    }

    void negativeAndFraction()
    {
        SummaryTexts s = shownSummary();
        // The minus takes the place of the leading blank, and the decimals stay: "-1,234.5" gives
        // "-1234.5".
        s.floorspace = "-1,234.5";
        s.floorspaceperbld = ".9";
        const QString text = gridText(0, s, placedGrids()).text;
        QVERIFY(text.contains("Estimated Total Floorspace (Million Sq. Ft.)\t-1234.5" + nl));
        QVERIFY(text.contains("Estimated Floorspace per Household (Sq. Ft.)\t .9" + nl));
    }

    // Copying the figures reports each line it leaves out in a box titled "getgrids".
    void windowReportsMissingNumber()
    {
        vt::Program p;
        QVERIFY(p.w);
        vt::find<QTextEdit>(p.w, QStringLiteral("nblds"))->setPlainText(QString());
        vt::find<QTextEdit>(p.w, QStringLiteral("nsurvey"))->setPlainText("7,111");
        // Row 4 of the first grid comes out as the "Fuel Oil" line. Unlike the summary numbers, a
        // grid cell is copied as it stands, comma included.
        vt::setCell(p.w, 0, 4, 1, "1,234.57");
        // The answer is prepared before the action is triggered, so that it is ready when the box
        // opens.
        vt::ModalAnswerer a;
        a.button(QMessageBox::Ok);
        vt::trigger(p.w, QStringLiteral("copy2sub1(0)"));
        QTRY_COMPARE(a.seen().size(), 1);
        QCOMPARE(a.seen().at(0).title, QStringLiteral("getgrids"));
        QCOMPARE(a.seen().at(0).buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        const QString text = QGuiApplication::clipboard()->text();
        QVERIFY(!text.contains("Estimated Number of Households"));
        QVERIFY(text.contains(nl + "Number of Households in Survey\t 7111" + nl));
        QVERIFY(text.contains(nl + nl + "Main Fuels: Consumption"));
        QVERIFY(text.contains(nl + "Fuel Oil\t1,234.57\t"));
        QCOMPARE(a.unexpected(), 0);
    }
};

QTEST_MAIN(TestGridText)
#include "test_gridtext.moc"
