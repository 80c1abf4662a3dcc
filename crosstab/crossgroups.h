#pragma once
// The sixteen criterion groups as dimensions of a table: each group's
// categories are its check boxes (the Ignore box left out), each with the
// predicate the selection clause writes for that box alone; the income
// group's categories are its 25 ranges.
#include <QString>
#include <QStringList>
#include <vector>

namespace veska {

struct CrossCategory {
    QString caption;   // the box's caption (or the income range)
    QString predicate; // SQL condition over the survey's tables
};

struct CrossGroup {
    QString caption; // the group's name, as its Ignore box names it
    std::vector<CrossCategory> categories;
    // One household can fall in several categories (conservation factors,
    // the two halves of the energy assistance boxes): the cells of a row or
    // column then do not add up to its total, which counts households.
    bool multiResponse = false;
    QStringList fields; // survey fields the predicates read, without table
};

// The sixteen groups in the stored criteria order (type, vintage, income,
// windows, region, size, walls, heating, air-conditioning, water heating,
// cooking, owner, conservation, equipment, zone, energy assistance).
const std::vector<CrossGroup> &crossGroups();
constexpr int crossGroupCount = 16;

// Position of the income group in crossGroups().
constexpr int crossIncomeGroup = 2;

// The survey fields an SQL condition reads: its identifiers without the table
// part, in order of first use, keywords left out.
QStringList fieldsOf(const QString &predicate);

} // namespace veska
