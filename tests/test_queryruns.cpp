// "Show New Set" through the main window.
#include <QtTest>

class TestQueryRuns : public QObject {
    Q_OBJECT
private slots:
    void placeholder() {}
};

QTEST_MAIN(TestQueryRuns)
#include "test_queryruns.moc"
