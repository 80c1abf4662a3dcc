#pragma once
// The recall of a stored set as values: what the summary boxes, the grids and
// the criteria show for a row of the sets table.
#include <QList>
#include <QPair>
#include <QString>

#include "survey/database.h"
#include "survey/gridlayout.h"

namespace veska {

struct RecalledSet {
    bool found = false;  // a row was read; otherwise every text is empty
    bool failed = false; // the local database could not be read
    QString error;       // why, when failed
    SummaryTexts summary;
    GridTexts grids; // the value cells (columns 1 to 4 of the value rows)
    // The criteria columns of the row in their stored order: (value, column name).
    QList<QPair<QString, QString>> criteria;
};

// The texts for a row (positioned on it); none, or a row past the end, gives
// empty boxes and cells. The totals are written as stored, the other columns
// derived from them and from the boxes as shown.
RecalledSet recalledTexts(const Recordset *row);

// Reads the row of that name from the local database and gives its texts.
RecalledSet recallSet(const QString &name);

} // namespace veska
