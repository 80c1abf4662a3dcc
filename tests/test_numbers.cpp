// Number pictures, reading shown texts back, and the number-to-text forms.
#include <QtTest>

#include "values/numbers.h"

using namespace veska;

// Runs fixed rows through formatNumber, readNumber, numberText and plainNumber and compares the
// results. Each slot ending in _data fills a table, and Qt Test calls the slot of the same name
// once per row, so a new case needs only a new row. The fetched names and types must match the
// columns added. The last pair of slots also joins both directions by reading the produced texts
// back.
class TestNumbers : public QObject {
    Q_OBJECT
private slots:
    void pictures_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("picture");
        QTest::addColumn<QString>("expected");
        // The pictures travel through the table as int and are cast back in pictures().
        const int W = int(Picture::Whole), O = int(Picture::OneDecimal), G1 = int(Picture::GroupedOne),
                  G2 = int(Picture::GroupedTwo);
        QTest::newRow("whole grouped") << 96601.4 << W << "96,601";
        // Whole turns a value that rounds to zero into empty text, while the grouped pictures keep
        // their decimals, as in .0 and .00.
        QTest::newRow("whole rounds to zero") << 0.3 << W << "";
        QTest::newRow("whole half up") << 0.5 << W << "1";
        // Halves round away from zero, so -1234.5 gives -1,235 and not -1,234.
        QTest::newRow("whole negative") << -1234.5 << W << "-1,235";
        // The sign goes together with the digits: no lone minus is left.
        QTest::newRow("whole negative rounds to zero") << -0.2 << W << "";
        QTest::newRow("whole millions") << 1234567.0 << W << "1,234,567";
        QTest::newRow("one decimal") << 1.66 << O << "1.7";
        QTest::newRow("one decimal no leading zero") << 0.94 << O << ".9";
        QTest::newRow("one decimal ungrouped") << 1234.56 << O << "1234.6";
        QTest::newRow("grouped one") << 1234.56 << G1 << "1,234.6";
        QTest::newRow("grouped one quarter") << 0.25 << G1 << ".3";
        QTest::newRow("grouped one zero") << 0.0 << G1 << ".0";
        QTest::newRow("grouped two") << 1234.567 << G2 << "1,234.57";
        QTest::newRow("grouped two zero") << 0.0 << G2 << ".00";
        QTest::newRow("small total") << 0.004 << G2 << ".00";
        // Binary floating point would round these down; the decimal form decides.
        QTest::newRow("0.125") << 0.125 << G2 << ".13";
        // The nearest double to 2.675 lies just below it, so rounding the binary value would give
        // 2.67.
        QTest::newRow("2.675") << 2.675 << G2 << "2.68";
        QTest::newRow("1.005") << 1.005 << G2 << "1.01";
        QTest::newRow("0.15 one decimal") << 0.15 << O << ".2";
        QTest::newRow("carry into whole") << 9.999 << G2 << "10.00";
        // Rounding has to come before grouping: 999999.996 becomes 1000000.00, which needs one
        // separator more than the digits it started with.
        QTest::newRow("carry into group") << 999999.996 << G2 << "1,000,000.00";
        QTest::newRow("negative decimals") << -2.675 << G2 << "-2.68";
        // The sign stays although the whole part is dropped: -0.25 rounds to -0.3 and shows as
        // -.3.
        QTest::newRow("negative below one") << -0.25 << G1 << "-.3";
        QTest::newRow("large") << 81100.123456 << G2 << "81,100.12";
    }
    void pictures()
    {
        QFETCH(double, value);
        QFETCH(int, picture);
        QFETCH(QString, expected);
        QCOMPARE(formatNumber(value, Picture(picture)), expected);
    }

    void reading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<double>("value");
        QTest::newRow("grouped") << "96,601" << true << 96601.0;
        QTest::newRow("grouped decimals") << "1,234.56" << true << 1234.56;
        QTest::newRow("leading point") << ".5" << true << 0.5;
        QTest::newRow("blank before") << " 3" << true << 3.0;
        QTest::newRow("negative") << "-1,235" << true << -1235.0;
        QTest::newRow("two decimals zero") << ".00" << true << 0.0;
        QTest::newRow("exponent") << "1E+20" << true << 1e20;
        // In the refused rows the 0.0 only fills the column; reading() does not compare it.
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("blanks") << "   " << false << 0.0;
        QTest::newRow("no digits") << "abc" << false << 0.0;
        QTest::newRow("only point") << "." << false << 0.0;
        // The whole text has to be a number; the leading 12 is not returned on its own.
        QTest::newRow("trailing text") << "12abc" << false << 0.0;
        QTest::newRow("two points") << "1.2.3" << false << 0.0;
        QTest::newRow("income label") << "$25,000 - $27,499" << false << 0.0;
    }
    void reading()
    {
        QFETCH(QString, text);
        QFETCH(bool, isNumber);
        QFETCH(double, value);
        const auto v = readNumber(text);
        // This check comes first because it leaves the slot on failure, so the value is taken
        // below only when there is one.
        QCOMPARE(v.has_value(), isNumber);
        if (isNumber)
            QCOMPARE(*v, value);
    }

    void numberTexts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("str");
        QTest::addColumn<QString>("plain");
        // The first form keeps a place for the sign, a blank for zero and above, and the plain
        // form has none.
        QTest::newRow("two") << 2.0 << " 2"
                             << "2";
        QTest::newRow("twelve") << 12.0 << " 12"
                                << "12";
        QTest::newRow("minus one") << -1.0 << "-1"
                                   << "-1";
        // Below one the first form also drops the zero before the point, which the plain form
        // keeps.
        QTest::newRow("below one") << 0.9 << " .9"
                                   << "0.9";
        QTest::newRow("negative below one") << -0.5 << "-.5"
                                            << "-0.5";
        QTest::newRow("thousands") << 96601.0 << " 96601"
                                   << "96601";
        QTest::newRow("fraction") << 3284.12 << " 3284.12"
                                  << "3284.12";
        QTest::newRow("zero") << 0.0 << " 0"
                              << "0";
        // The sum is held as 0.30000000000000004, and neither text may show the tail.
        QTest::newRow("binary noise hidden") << 0.1 + 0.2 << " .3"
                                             << "0.3";
    }
    void numberTexts()
    {
        QFETCH(double, value);
        QFETCH(QString, str);
        QFETCH(QString, plain);
        QCOMPARE(numberText(value), str);
        QCOMPARE(plainNumber(value), plain);
        // Both forms read back as the same number.
        QCOMPARE(*readNumber(numberText(value)), *readNumber(plainNumber(value)));
    }
};

QTEST_GUILESS_MAIN(TestNumbers)
#include "test_numbers.moc"
