// The Debian package: made by CPack from the build, its control fields and its
// files read back with dpkg-deb, and the whole checked by lintian.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Builds the package into a temporary directory, then queries that one file with dpkg-deb and
// lintian, so the build step has to succeed before the others mean anything. Each tool runs
// through output(), which returns its normal and error text together and sets the code to its exit
// code, or to -1 when it does not start, crashes or takes longer than five minutes. Absent tools
// lead to a skip, not a failure.
QString output(const QString &exe, const QStringList &args, int *code)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(exe, args);
    *code = p.waitForFinished(300000) && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromLocal8Bit(p.readAll());
}
} // namespace

class TestPackage : public QObject {
    Q_OBJECT
private slots:
    void debianPackage()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dpkg-deb")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("dpkg-shlibdeps")).isEmpty())
            QSKIP("the Debian package tools are not installed");
        QTemporaryDir out;
        int code = 0;
        const QString made = output(
            QStringLiteral(CPACK_COMMAND),
            {"-G", "DEB", "-B", out.path(), "--config", QStringLiteral(VESKA_BUILD_DIR "/CPackConfig.cmake")}, &code);
        QVERIFY2(code == 0, qPrintable(made));
        // The expected file name contains the version and the architecture, so a new version has
        // to be entered here as well as in the Version check below.
        const QString deb = out.filePath(QStringLiteral("veska95_1.0_amd64.deb"));
        QVERIFY2(QFileInfo::exists(deb), qPrintable(made));

        // A failed query gives empty text, which fails the checks on Package, Version and
        // Maintainer. It keeps its own exit code and leaves the outer one alone.
        auto field = [&](const char *name) {
            int rc = 0;
            const QString v = output(QStringLiteral("dpkg-deb"), {"-f", deb, QString::fromLatin1(name)}, &rc);
            return rc == 0 ? v.trimmed() : QString();
        };
        QCOMPARE(field("Package"), QStringLiteral("veska95"));
        QCOMPARE(field("Version"), QStringLiteral("1.0"));
        QVERIFY(!field("Maintainer").isEmpty());
        QStringList depends;
        // Only the package name is kept: an entry such as "libqt6svg6 (>= 6.2)" is cut at the
        // first blank to libqt6svg6.
        for (const QString &d : field("Depends").split(QLatin1Char(',')))
            depends << d.trimmed().section(QLatin1Char(' '), 0, 0);
        // Linked libraries found by dpkg-shlibdeps, plug-ins and fonts named.
        for (const char *p : {"libqt6widgets6", "libqt6charts6", "libqt6sql6", "libqt6sql6-sqlite", "libqt6svg6",
                              "libqt6printsupport6", "libxlsxwriter4", "fonts-liberation"})
            QVERIFY2(depends.contains(QString::fromLatin1(p)), qPrintable(p + (": " + depends.join(','))));
        // The call returns how many entries it removed, so a package both named by hand and found
        // by dpkg-shlibdeps would give 1 and fail.
        QCOMPARE(depends.removeDuplicates(), 0);

        const QString files = output(QStringLiteral("dpkg-deb"), {"-c", deb}, &code);
        QCOMPARE(code, 0);
        // The blank before and the newline after each path make it match a whole entry at the end
        // of a listing line, so a longer path that merely starts the same does not count.
        for (const char *f :
             {"./usr/bin/veska95", "./usr/share/veska95/veska95.mdb", "./usr/share/veska95/veskaloc.seed.mdb",
              "./usr/share/veska95/help/index.html", "./usr/share/veska95/zonemap.svg",
              "./usr/share/applications/org.veska95.veska95.desktop",
              "./usr/share/icons/hicolor/scalable/apps/org.veska95.veska95.svg",
              "./usr/share/metainfo/org.veska95.veska95.metainfo.xml", "./usr/share/man/man1/veska95.1.gz",
              "./usr/share/doc/veska95/copyright", "./usr/share/doc/veska95/changelog.gz"})
            QVERIFY2(files.contains(QLatin1Char(' ') + QString::fromLatin1(f) + QLatin1Char('\n')), f);
        // Nothing of the build's own: no tools, no tests, no analyst's file.
        for (const char *f : {"mklocal", "gensurvey", "test_", "veskaloc.mdb"})
            QVERIFY2(!files.contains(QString::fromLatin1(f)), f);

        // A package Debian's checker passes: no error, no warning.
        if (QStandardPaths::findExecutable(QStringLiteral("lintian")).isEmpty())
            QSKIP("lintian is not installed (tools/install-deps.sh test installs it)");
        // With this option warnings also make the exit code non-zero, and the code is all that is
        // tested; the report serves as the failure message.
        const QString report = output(QStringLiteral("lintian"), {"--fail-on", "error,warning", deb}, &code);
        QVERIFY2(code == 0, qPrintable(report));
    }
};

QTEST_GUILESS_MAIN(TestPackage)
#include "test_package.moc"
