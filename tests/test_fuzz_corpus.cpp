// The inputs the fuzz targets kept, replayed in every build: each file of
// tests/fuzz/corpus/<target> through the same checks the target makes.
#include <QtTest>
#include <QDir>
#include <QFile>

#include "fuzz/fuzz_checks.h"

// Replays stored input files through the check functions of fuzz_checks.h. The data function lists
// both corpus folders and makes one row per file, carrying the folder's name and the file's path;
// the test reads the file and picks the check by that name. A check answers with a string, where
// empty means passed and anything else is the failure text. Since rows exist only for files found,
// an empty folder would go unnoticed, so a separate test demands at least one file in each.
class TestFuzzCorpus : public QObject {
    Q_OBJECT
private slots:
    void corpus_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("path");
        const QDir root(QStringLiteral(VESKA_FUZZ_CORPUS));
        for (const QString &target : {QStringLiteral("readnumber"), QStringLiteral("decode")}) {
            const QDir dir(root.filePath(target));
            for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
                QTest::addRow("%s/%s", qPrintable(target), qPrintable(name)) << target << dir.filePath(name);
            }
        }
    }
    void corpus()
    {
        QFETCH(QString, target);
        QFETCH(QString, path);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        const auto *data = reinterpret_cast<const uint8_t *>(bytes.constData());
        // Every name other than "readnumber" goes to checkDecode.
        const QString broken = target == QLatin1String("readnumber") ? vf::checkReadNumber(data, size_t(bytes.size()))
                                                                     : vf::checkDecode(data, size_t(bytes.size()));
        QVERIFY2(broken.isEmpty(), qPrintable(broken));
    }

    // Both targets have kept inputs to replay.
    void bothCorporaPresent()
    {
        const QDir root(QStringLiteral(VESKA_FUZZ_CORPUS));
        for (const char *target : {"readnumber", "decode"})
            QVERIFY2(!QDir(root.filePath(QLatin1String(target))).entryList(QDir::Files).isEmpty(), target);
    }
};

QTEST_GUILESS_MAIN(TestFuzzCorpus)
#include "test_fuzz_corpus.moc"
