#pragma once
// The set on show as a value: its name, the clause and criteria it was
// selected with, its figures as the boxes and grids show them, and the survey
// they came from. The window shows it; the store, the chart, the copies, the
// exports, the print, the R script, the cross-tabulation and the base case
// take it, never the texts on the screen.
#include <QString>
#include <QStringList>

#include "criteria/criteria.h"
#include "sets/setstable.h"
#include "survey/gridlayout.h"

namespace veska {

struct ShownSet {
    // The stored set that stands for it, empty when none does (a run whose
    // store as "Untitled" failed).
    QString name;
    // The clause and criteria its figures came from.
    QString clause;
    Criteria criteria;
    // The figures as shown (a figure the user typed over included): every
    // cell of the four grids, the name in their corner, the headings, the row
    // labels and the values.
    SummaryTexts summary;
    GridTexts grids;
    double surveyed = 0;
    bool tooFew = false;
    QString survey;

    // The name in the grids' corner.
    QString caption() const { return grids[0][0][0]; }
    // Whether any box or value cell holds a figure.
    bool hasFigures() const;
    // The row the store writes under name: these figures and the criteria values given.
    SetRow row(const QString &name, const QStringList &criteriaValues) const;
};

// The texts of the grids' headings and row labels around values.
GridTexts withLabels(const GridTexts &values, const QString &caption);

} // namespace veska
