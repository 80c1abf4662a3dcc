#pragma once
// The standard errors on the result grids and the summary boxes. Each value
// cell's item holds its standard error under Qt::UserRole + 1 and its relative
// standard error (a fraction) under Qt::UserRole + 2, whatever is shown; each
// summary box that is an estimate holds them as the dynamic properties
// standardError and relativeStandardError. The item's text stays the figure:
// the delegate draws the relative error, the marks and the withheld figures.
#include <QStyledItemDelegate>

#include "estimation/seterrors.h"

class QTableWidget;

namespace veska {

constexpr int standardErrorRole = Qt::UserRole + 1;
constexpr int relativeErrorRole = Qt::UserRole + 2;
constexpr int reliabilityRole = Qt::UserRole + 3; // int(Reliability); none: no mark

// What the cells show of their errors.
struct ErrorView {
    bool show = false;     // the relative standard error under each figure, marks in colour
    bool withhold = false; // a figure that is not reliable is shown as withheld
};

// Puts the errors of grid g's value cells into their items, with a tooltip
// that says them; no errors clears them.
void putCellErrors(QTableWidget *grid, int g, const SetErrors *errors);
// The same for a summary box; none clears its properties.
void putBoxError(QObject *box, const FigureError *error);
// The tooltip text of a figure's error.
QString errorTip(const FigureError &e);

// Draws a value cell: its figure (or "withheld"), its relative standard error
// when shown, and its mark: a small corner triangle, amber for caution, red
// for not reliable; quiet (grey, small) while the errors are not shown.
class ErrorCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ErrorCellDelegate(QObject *parent = nullptr) : QStyledItemDelegate(parent) { }
    void setView(const ErrorView &view) { view_ = view; }
    const ErrorView &view() const { return view_; }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    ErrorView view_;
};

// The text a value cell shows under its figure: "±4.5%" and its mark ("±34.1% *").
QString relativeErrorText(std::optional<double> rse, Reliability mark);

} // namespace veska
