// Outside tools find the program's controls by objectName: every name the
// windows carry (tests/data/objectnames.txt) is still found on them.
#include <QFile>
#include <QPointer>
#include <QtTest>

#include "support/vt.h"

// Opens seven windows of one running program and looks up each listed name in them, then goes
// through the same names again to compare the classes of control array elements. The windows must
// be open before the search, because they are fetched by name and have to be visible.
class TestObjectNames : public QObject {
    Q_OBJECT
private slots:
    void everyNameIsFound();
};

void TestObjectNames::everyNameIsFound()
{
    QFile list(QStringLiteral(VESKA_TEST_DATA "/objectnames.txt"));
    QVERIFY(list.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList names;
    for (const QByteArray &line : list.readAll().split('\n')) {
        const QString name = QString::fromUtf8(line).trimmed();
        // Blank lines and lines starting with # are skipped, including the empty piece that split
        // leaves after a final newline.
        if (!name.isEmpty() && !name.startsWith(QLatin1Char('#')))
            names << name;
    }
    // A cut or empty list would let the loops below pass without checking much.
    QVERIFY(names.size() > 200);

    // Every window the list covers, each opened as the user opens it.
    vt::Program p;
    QVERIFY(p.w);
    QTest::mouseClick(vt::find<QLabel>(p.w, QStringLiteral("Image1")), Qt::LeftButton);
    vt::click(p.w, QStringLiteral("Command3"));
    vt::trigger(p.w, QStringLiteral("helpsub1(1)"));
    vt::trigger(p.w, QStringLiteral("helpsub1(0)"));
    vt::trigger(p.w, QStringLiteral("copy1"));
    vt::trigger(p.w, QStringLiteral("crosstab1"));
    // A QPointer turns null if its window is deleted, so the list never holds a dangling pointer.
    QList<QPointer<QWidget>> windows;
    for (const char *name : {"veskamain", "zonemap", "boolhelp", "About", "HelpWindow", "setupexport", "crosstab"}) {
        QWidget *w = vt::windowNamed(QString::fromLatin1(name));
        QVERIFY2(w && w->isVisible(), name);
        windows << w;
    }

    // Names are collected rather than failed at once, so one run reports them all.
    QStringList missing;
    for (const QString &name : names) {
        bool found = false;
        for (QWidget *w : windows)
            found = found || vt::lookUp(w, name, QObject::staticMetaObject);
        if (!found)
            missing << name;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not found: ") + missing.join(QLatin1String(", "))));

    // Control arrays keep their kind: every element is the same kind of control as element 0.
    QMap<QString, QString> kinds;
    for (const QString &name : names) {
        const int open = name.indexOf(QLatin1Char('('));
        if (open < 0)
            continue;
        const QString array = name.left(open);
        for (QWidget *w : windows)
            if (QObject *o = vt::lookUp(w, name, QObject::staticMetaObject)) {
                const QString kind = QString::fromLatin1(o->metaObject()->className());
                // The first element found has no entry yet, so the default makes it pass and its
                // class becomes the measure for the rest. helpsub1(0) and helpsub1(1) both go
                // under helpsub1.
                QVERIFY2(kinds.value(array, kind) == kind, qPrintable(name + QStringLiteral(" is a ") + kind));
                kinds.insert(array, kind);
                break;
            }
    }
}

QTEST_MAIN(TestObjectNames)
#include "test_objectnames.moc"
