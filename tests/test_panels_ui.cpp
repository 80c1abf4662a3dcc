// Each panel built alone on a bare area, without the main window: it shows
// the values it is given and tells the requests and edits it gets; and the
// whole window's "Show New Set", whose grids and boxes get each text once.
#include <QtTest>

#include "criteria/criteriapanel_ui.h"
#include "session/shownset.h"
#include "sets/setspanel_ui.h"
#include "support/vt.h"
#include "survey/resultspanel_ui.h"

using namespace veska;

namespace {

// The texts the four grids and the six boxes take while it lives: how many
// times each cell and each box came to show another text.
class WriteProbe {
public:
    explicit WriteProbe(QWidget *w)
    {
        for (int g = 0; g < gridCount; ++g) {
            QTableWidget *grid = vt::grid(w, g);
            connections_ << QObject::connect(
                grid->model(), &QAbstractItemModel::dataChanged, grid,
                [this, g, grid](const QModelIndex &from, const QModelIndex &to, const QList<int> &roles) {
                    if (!roles.isEmpty() && !roles.contains(Qt::DisplayRole))
                        return;
                    for (int r = from.row(); r <= to.row(); ++r)
                        for (int c = from.column(); c <= to.column(); ++c)
                            if (const QTableWidgetItem *item = grid->item(r, c))
                                seen(QStringLiteral("%1 %2 %3").arg(g).arg(r).arg(c), item->text());
                });
        }
        for (const char *box : {"nblds", "nsurvey", "noccs", "floorspace", "floorspaceperbld", "avgincome"}) {
            auto *edit = vt::find<QTextEdit>(w, QString::fromLatin1(box));
            shown_[QString::fromLatin1(box)] = edit->toPlainText();
            connections_ << QObject::connect(
                edit, &QTextEdit::textChanged, edit,
                [this, edit, name = QString::fromLatin1(box)] { seen(name, edit->toPlainText()); });
        }
    }
    ~WriteProbe()
    {
        for (const auto &c : connections_)
            QObject::disconnect(c);
    }
    // The cells ("grid row column") and boxes that took more than one text.
    QStringList rewritten() const
    {
        QStringList out;
        for (const auto &[name, count] : changes_)
            if (count > 1)
                out << QStringLiteral("%1 (%2 texts)").arg(name).arg(count);
        return out;
    }
    int cellsWritten() const { return int(changes_.size()); }

private:
    void seen(const QString &name, const QString &text)
    {
        const auto it = shown_.find(name);
        if (it != shown_.end() && it->second == text)
            return;
        shown_[name] = text;
        ++changes_[name];
    }

private:
    std::map<QString, QString> shown_;
    std::map<QString, int> changes_;
    QList<QMetaObject::Connection> connections_;
};

} // namespace

class TestPanelsUi : public QObject {
    Q_OBJECT
private slots:
    // The results panel shows a set's texts and tells the user's edits, not its own writes.
    void resultsPanelAlone()
    {
        QWidget area;
        ResultsPanel panel(&area);
        panel.buildGrids();
        panel.gridsetup();
        int typed = 0;
        QString lastCell;
        connect(&panel, &ResultsPanel::cellTyped, this, [&](int g, int r, int c, const QString &text) {
            ++typed;
            lastCell = QStringLiteral("%1 %2 %3 %4").arg(g).arg(r).arg(c).arg(text);
        });
        connect(&panel, &ResultsPanel::summaryTyped, this, [&] { ++typed; });
        ShownSet set;
        set.summary = {QStringLiteral("96,601"), QStringLiteral("7,111"), QString(), QString(), QString(), QString()};
        set.grids = withLabels({}, QStringLiteral("Alone"));
        set.grids[0][2][1] = QStringLiteral("2314.6");
        panel.showSummary(set.summary);
        panel.showValues(set.grids);
        panel.showSetName(set.caption());
        QCOMPARE(typed, 0);
        QCOMPARE(panel.gridTexts(), set.grids);
        QCOMPARE(panel.cell(0, 2, 1), QStringLiteral("2314.6"));
        vt::grid(&area, 0)->item(3, 1)->setText(QStringLiteral("12.5"));
        QCOMPARE(typed, 1);
        QCOMPARE(lastCell, QStringLiteral("0 3 1 12.5"));
    }

    // The criteria panel shows a whole set of criteria as one change.
    void criteriaPanelAlone()
    {
        QWidget area;
        CriteriaPanel panel(&area);
        panel.fillincome();
        int changes = 0;
        connect(&panel, &CriteriaPanel::criteriaChanged, this, [&] { ++changes; });
        Criteria c = Criteria::allHouses();
        c.boxes[HouseType][0] = 0;
        c.boxes[HouseType][1] = 1;
        c.boxes[HouseType][3] = 1;
        c.boxes[CensusRegion][0] = 0;
        c.boxes[CensusRegion][4] = 1;
        c.incomeIgnored = false;
        c.lo = 2;
        c.hi = 5;
        panel.showCriteria(c);
        QCOMPARE(changes, 1);
        QCOMPARE(panel.criteria().boxes, c.boxes);
        QCOMPARE(panel.criteria().lo, 2);
        QCOMPARE(panel.criteria().hi, 5);
        QCOMPARE(panel.criteria().incomeIgnored, false);
        panel.showCriteria(Criteria::allHouses());
        QCOMPARE(changes, 2);
        QCOMPARE(panel.criteria().boxes, Criteria::allHouses().boxes);
    }

    // The sets panel asks for a recall when an entry is chosen, not when the
    // set on show is marked as its entry.
    void setsPanelAlone()
    {
        QWidget area;
        SetsPanel panel(&area, &area);
        int recalls = 0;
        connect(&panel, &SetsPanel::recallRequested, this, [&] { ++recalls; });
        panel.showList({allHousesName, QStringLiteral("Mobile"), untitledName});
        QCOMPARE(recalls, 0);
        panel.showCurrent(untitledName);
        QCOMPARE(recalls, 0);
        QCOMPARE(panel.currentName(), untitledName);
        panel.selectSet(QStringLiteral("Mobile"));
        QCOMPARE(recalls, 1);
        QCOMPARE(panel.currentName(), QStringLiteral("Mobile"));
    }

    // One click of "Show New Set" writes each text of the grids and the boxes
    // once: the final texts (the row as stored), not the run's first.
    void showWritesEachTextOnce()
    {
        vt::Program p;
        QVERIFY(p.w);
        vt::ModalAnswerer a;
        for (const char *box : {"Building(1)", "Building(3)"}) {
            QVERIFY(vt::tick(p.w, QString::fromLatin1(box)));
            const WriteProbe probe(p.w);
            vt::clickShow(p.w);
            QCOMPARE(a.seen().size(), 0);
            QVERIFY(probe.cellsWritten() > 0);
            QVERIFY2(probe.rewritten().isEmpty(), qPrintable(probe.rewritten().join(QStringLiteral(", "))));
            QVERIFY(!vt::cell(p.w, 0, 2, 1).contains(QLatin1Char(',')));
        }
    }
};

QTEST_MAIN(TestPanelsUi)
#include "test_panels_ui.moc"
