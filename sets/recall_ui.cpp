// The recall of a stored set on a selection in the sets list.
#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>

#include "app/dialogs.h"
#include "app/startup.h"
#include "app/textbox.h"
#include "app/veskamain.h"
#include "sets/encoding.h"
#include "sets/setstable.h"
#include "sets/setsview_ui.h"
#include "sets/sortkeys.h"
#include <QAction>
#include <QTimer>
#include "survey/numbers.h"
#include "survey/queryresults.h"

using namespace veska;

namespace {

QString whole(const QVariant &v)
{
    const auto d = numberValue(v);
    return d ? formatNumber(*d, Picture::Whole) : QString();
}

QString plain(const QVariant &v)
{
    const auto d = numberValue(v);
    return d ? plainNumber(*d) : QString();
}

// Errors of one restored column shown together (the decoding describes the
// first few and counts the rest): one box, not one per piece.
QString errorText(const QStringList &errors)
{
    return errors.join(newline);
}

} // namespace

// The selected set is gone (deleted or renamed by another program since the
// list was filled): once the click that chose it has ended, say so and fill
// the list again in its order, which shows its first set; until then the
// window keeps what it showed. False while the list is being refilled for a
// set gone already, so that a missing first set cannot start it over and over
// (that set then shows empty boxes).
bool veskamain::refreshAfterGone(const QString &name)
{
    static bool refilling = false;
    if (refilling)
        return false;
    QTimer::singleShot(0, this, [this, name] {
        defaultPointer();
        messageBox(this, QStringLiteral("The ") + name + QStringLiteral(" data set is no longer in the local database ")
                             + localFile + QStringLiteral("; another program may have deleted or renamed it. "
                                                          "The list is read again."));
        int checked = 0;
        for (int i = 0; i < sortKeyCount; ++i)
            if (sortsub1[size_t(i)]->isChecked())
                checked = i;
        refilling = true;
        sortsets(checked);
        refilling = false;
    });
    return true;
}

void veskamain::SetsList_Click()
{
    hourglass();
    showset();
    marktabs();
    drawgraph();
    defaultPointer();
}

void veskamain::showset()
{
    const QListWidgetItem *entry = SetsList->currentItem();
    const QString name = entry ? entry->text() : QString();

    std::optional<Recordset> row;
    QString error;
    if (auto db = openLocal(&error))
        row = readSet(*db, name, &error);
    const bool failed = !row;
    if (row)
        row->moveFirst();
    if (row && row->eof() && refreshAfterGone(name))
        return;
    // With no row (or no database) every box and grid cell is emptied: the
    // figures of the set shown before must not stand under this name.
    static const Recordset none;
    const Recordset &r = row && !row->eof() ? *row : none;

    SummaryTexts s;
    s.nblds = whole(r.field(QStringLiteral("nblds")));
    s.nsurvey = whole(r.field(QStringLiteral("nsurvey")));
    s.noccs = whole(r.field(QStringLiteral("occs")));
    s.avgincome = r.field(QStringLiteral("avgmpy")).toString();
    s.floorspace = whole(r.field(QStringLiteral("sqft")));
    nblds->setText(s.nblds);
    nsurvey->setText(s.nsurvey);
    noccs->setText(s.noccs);
    avgincome->setText(s.avgincome);
    floorspace->setText(s.floorspace);
    // From the boxes as just written, rounded to whole units.
    const Divisors d = shownDivisors(summaryTexts());
    std::optional<double> perbld;
    if (d.F && d.H && *d.H != 0.0)
        perbld = *d.F / *d.H;
    floorspaceperbld->setText(perbld && std::isfinite(*perbld) ? formatNumber(*perbld, Picture::OneDecimal)
                                                               : QString());

    GridTexts grids = gridTexts();
    for (int g = 0; g < gridCount; ++g)
        for (int rr = firstValueRow(g); rr < gridRows; ++rr) {
            grids[size_t(g)][size_t(rr)][1] = plain(r.field(firstTotalColumn + 7 * g + rr - 1));
            deriveRow(g, rr, d, grids);
            for (int c = 1; c < gridCols; ++c)
                setCell(g, rr, c, grids[size_t(g)][size_t(rr)][size_t(c)]);
        }

    if (&r != &none)
        for (int k = firstCriteriaColumn; k < setsColumnCount; ++k)
            setpbas(r.field(k).toString(), r.fieldName(k));

    defaultPointer();
    for (int g = 0; g < gridCount; ++g)
        setCell(g, 0, 0, name);
    if (failed)
        messageBox(this, error);
}

void veskamain::setpbas(const QString &value, const QString &column)
{
    const CriterionColumn target = criterionColumn(column);
    if (target.kind == CriterionColumn::None)
        return;
    Criteria c = readCriteria();
    QStringList errors;
    decodeCriterion(c, value, column, &errors);

    if (target.kind == CriterionColumn::Income) {
        // Selecting a range runs the lists' own rule (which clears the Ignore
        // box), so the box is set last.
        for (QListWidget *list : mpy) {
            list->setCurrentRow(-1);
            list->clearSelection();
        }
        if (c.lo >= 0)
            mpy[0]->setCurrentRow(c.lo);
        if (c.hi >= 0)
            mpy[1]->setCurrentRow(c.hi);
        income->setChecked(c.incomeIgnored);
    } else {
        // Ticks set in code do not run the groups' tick rules.
        const auto &boxes = groupBoxes[size_t(target.group)];
        for (size_t i = 0; i < boxes.size(); ++i) {
            const QSignalBlocker quiet(boxes[i]);
            boxes[i]->setChecked(c.ticked(target.group, int(i)));
        }
        if (target.kind == CriterionColumn::Conservation)
            conbool->setCurrentIndex(c.mode);
    }
    if (!errors.isEmpty())
        messageBox(this, errorText(errors), QStringLiteral("setpbas"));
}
