// The analyst's desktop in a language that writes a decimal comma: the
// application sets the C library's locale from the environment, and the
// program's numbers must not follow it. Shown numbers keep the comma as
// thousands separator and the period as decimal point, and read back so.
// Needs the locale's source files (Debian's locales package) to build one;
// skipped without them.
#include <QtTest>
#include <QProcess>
#include <QTemporaryDir>
#include <clocale>

#include "support/vt.h"
#include "sets/setstable.h"
#include "values/numbers.h"
#include "test_faults_common.h"

using namespace veska;

namespace {

struct Run {
    QStringList recalled, shownNew;
    QVariantList stored;
};

// The program's start (the recall of "All Houses") and a "Show New Set".
Run runProgram()
{
    Run r;
    vt::Program p;
    if (!p.w)
        return r;
    r.recalled = vt::shownTexts(p.w);
    vt::ModalAnswerer a;
    vt::find<QCheckBox>(p.w, QStringLiteral("theRegion(0)"))->setChecked(false);
    vt::find<QCheckBox>(p.w, QStringLiteral("theRegion(2)"))->setChecked(true);
    vt::clickShow(p.w);
    r.shownNew = vt::shownTexts(p.w);
    for (const QString &c : setsColumns())
        r.stored << vt::value(p.dir, untitledName, c);
    return r;
}

} // namespace

class TestFaultsLocale : public QObject {
    Q_OBJECT
private slots:
    void decimalCommaLocaleChangesNoNumber()
    {
        // The program in the C locale first.
        const Run plain = runProgram();
        QVERIFY(!plain.recalled.isEmpty());
        QCOMPARE(plain.recalled.at(0), QStringLiteral("96,601"));

        QTemporaryDir locales;
        QProcess make;
        make.start(QStringLiteral("localedef"),
                   {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"), QStringLiteral("UTF-8"),
                    locales.filePath(QStringLiteral("de_DE.UTF-8"))});
        if (!make.waitForFinished(120000) || make.exitStatus() != QProcess::NormalExit)
            QSKIP("localedef is not available");
        qputenv("LOCPATH", QFile::encodeName(locales.path()));
        const QByteArray previous = std::setlocale(LC_ALL, nullptr);
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
            QSKIP("no German locale could be made");
        struct Restore {
            QByteArray locale;
            ~Restore()
            {
                std::setlocale(LC_ALL, locale.constData());
                qunsetenv("LOCPATH");
            }
        } restore{previous};
        QCOMPARE(QByteArray(std::localeconv()->decimal_point), QByteArray(","));

        // The rules on their own.
        QCOMPARE(plainNumber(3284.12), QStringLiteral("3284.12"));
        QCOMPARE(numberText(0.5), QStringLiteral(" .5"));
        QCOMPARE(formatNumber(1234.5, Picture::GroupedTwo), QStringLiteral("1,234.50"));
        QCOMPARE(readNumber(QStringLiteral("1,234.56")), std::optional<double>(1234.56));
        QCOMPARE(readNumber(QStringLiteral("3284.12")), std::optional<double>(3284.12));

        // The whole program: the same texts, the same stored figures.
        const Run comma = runProgram();
        QCOMPARE(comma.recalled, plain.recalled);
        QCOMPARE(comma.shownNew, plain.shownNew);
        QCOMPARE(comma.stored, plain.stored);
    }
};

QTEST_MAIN(TestFaultsLocale)
#include "test_faults_locale.moc"
