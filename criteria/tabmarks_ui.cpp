// Tab markers, the income check on leaving the Income tab, and "Show SQL".
#include <QTabWidget>

#include "app/dialogs.h"
#include "app/startup.h"
#include "app/veskamain.h"
#include "criteria/groups.h"
#include "criteria/tabmarks.h"

void veskamain::marktabs()
{
    // The criteria are read afresh on each call, so the stars follow what the window holds now.
    const QStringList captions = veska::tabMarks(readCriteria());
    // Stops at the shorter of the two lists, so a window with fewer tabs gets no out-of-range
    // index.
    for (int t = 0; t < captions.size() && t < SSTab1->count(); ++t)
        SSTab1->setTabText(t, captions.at(t));
}

void veskamain::SSTab1_Click(int)
{
    // While the Income tab is showing, the range may be half edited, so nothing is checked until
    // another tab is current.
    if (SSTab1->currentIndex() == veska::incomeTab)
        return;
    if (veska::incomeRangeInverted(readCriteria())) {
        veska::messageBox(this, QStringLiteral("Current selections for household income range is invalid "
                                               "('High' value is less than 'Low' value).")
                                    + veska::newline + veska::newline
                                    + QStringLiteral("Please change one of the values or select the "
                                                     "'Ignore Income Level' option."));
        // Runs this handler again, which stops at once on the Income tab.
        SSTab1->setCurrentIndex(veska::incomeTab);
    }
    // Reached after the jump back too, so the stars are refreshed on either path.
    marktabs();
}

void veskamain::Command1_Click()
{
    const QString clause = makewhere();
    const QString title = QStringLiteral("Where Clause Definition");
    // An unrestricted clause is "WHERE ()", 8 characters; a term adds its own brackets, so even a
    // one-letter term gives 11.
    if (clause.length() >= 10)
        veska::messageBox(this, QStringLiteral("The current set of buildings is defined by the following "
                                               "'Where' clause:") + veska::newline + veska::newline + clause,
                          title);
    else
        veska::messageBox(this, QStringLiteral("The current 'Where' clause includes all buildings.  "
                                               "No dimensions have been selected."),
                          title);
}
