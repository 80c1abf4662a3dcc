#pragma once
// The three selections the bench measures, with their clauses written out as
// the program produces them, and the ticking of them in the main window.
#include <QString>
#include <QVector>

#include "criteria/criteria.h"

class QWidget;

namespace bench {

struct Selection {
    QString key;    // "none", "three", "eight"
    QString clause; // the selection clause, character for character
    veska::Criteria criteria;
};

const QVector<Selection> &selections();

// Ticks the selection's criteria in the window as the analyst would and
// returns the clause the window shows for them ("Show SQL").
QString applySelection(QWidget *w, const Selection &s);

// Differences between the written clauses and the criteria helper's builder,
// one line each (empty when they agree or when the builder is not there).
QStringList checkClauses();

} // namespace bench
