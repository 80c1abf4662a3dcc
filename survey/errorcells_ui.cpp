/*
 * Attaches sampling errors to result cells and summary boxes, and paints those of the cells.
 * putCellErrors stores the standard error, relative error and reliability mark in item roles;
 * ErrorCellDelegate::paint later reads the last two back from the index, so painting needs no
 * access to SetErrors. putBoxError keeps its values as dynamic properties instead. Both take their
 * tooltips from errorTip.
 */
#include "survey/errorcells_ui.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QTableWidget>

#include "values/numbers.h"

namespace veska {

QString relativeErrorText(std::optional<double> rse, Reliability mark)
{
    // The error is a fraction: 0.341 becomes 34.1%. Without one a dash stands in its place, and a
    // mark is still added.
    QString t =
        rse ? QStringLiteral("\u00B1%1%").arg(QString::number(*rse * 100.0, 'f', 1)) : QStringLiteral("\u00B1 -");
    const QString m = reliabilityMark(mark);
    return m.isEmpty() ? t : t + QLatin1Char(' ') + m;
}

QString errorTip(const FigureError &e)
{
    QString t;
    if (e.spread) {
        t = QStringLiteral("Standard error %1").arg(formatNumber(e.spread->se, Picture::GroupedTwo));
        // The relative error can be missing while the standard error is known, so it is tested on
        // its own.
        if (e.spread->rse)
            t += QStringLiteral(" (%1% of the figure)").arg(QString::number(*e.spread->rse * 100.0, 'f', 1));
        t += QStringLiteral("; 95% confidence interval %1 to %2")
                 .arg(formatNumber(e.spread->low, Picture::GroupedTwo),
                      formatNumber(e.spread->high, Picture::GroupedTwo));
    } else {
        t = QStringLiteral("No standard error (a replicate's denominator is 0)");
    }
    t += QStringLiteral("; %1 surveyed households").arg(e.households);
    const QString rule = reliabilityText(e.mark);
    return rule.isEmpty() ? t : t + QStringLiteral("; ") + rule;
}

void putCellErrors(QTableWidget *grid, int g, const SetErrors *errors)
{
    for (int r = 1; r < grid->rowCount(); ++r)
        for (int c = 1; c < grid->columnCount(); ++c) {
            QTableWidgetItem *item = grid->item(r, c);
            if (!item)
                continue;
            const FigureError *e = errors ? errors->cell(g, r, c) : nullptr;
            // A cell without a figure carries nothing, nor does an empty figure.
            if (!e || item->text().isEmpty()) {
                // Invalid QVariants wipe what an earlier set left here; without a reliability
                // value, paint draws the cell as a plain one.
                item->setData(standardErrorRole, QVariant());
                item->setData(relativeErrorRole, QVariant());
                item->setData(reliabilityRole, QVariant());
                item->setToolTip(QString());
                continue;
            }
            item->setData(standardErrorRole, e->spread ? QVariant(e->spread->se) : QVariant());
            item->setData(relativeErrorRole, e->spread && e->spread->rse ? QVariant(*e->spread->rse) : QVariant());
            item->setData(reliabilityRole, int(e->mark));
            item->setToolTip(errorTip(*e));
        }
    grid->viewport()->update();
}

void putBoxError(QObject *box, const FigureError *e)
{
    // Setting an invalid QVariant removes a dynamic property, so a box without an error keeps
    // nothing of an earlier one.
    box->setProperty("standardError", e && e->spread ? QVariant(e->spread->se) : QVariant());
    box->setProperty("relativeStandardError",
                     e && e->spread && e->spread->rse ? QVariant(*e->spread->rse) : QVariant());
    if (auto *w = qobject_cast<QWidget *>(box))
        w->setToolTip(e ? errorTip(*e) : QString());
}

void ErrorCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QVariant markData = index.data(reliabilityRole);
    if (!markData.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const auto mark = Reliability(markData.toInt());
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const bool withheld = isWithheld(mark, view_.withhold);
    if (withheld) {
        // Only the local copy of the style option changes, so code that reads the model still gets
        // the real figure.
        opt.text = withheldText;
        opt.palette.setColor(QPalette::Text, QColor(0x80, 0x80, 0x80));
    }
    QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
    if (view_.show) {
        // The cell without its text, then the figure in the upper part and its
        // relative error under it in a smaller type.
        QStyleOptionViewItem back = opt;
        back.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &back, painter, opt.widget);
        // In a cell 36 pixels high the upper part gets 36 * 5 / 9 = 20 pixels, and the lower part
        // starts right below it with 15. Multiplying first matters: 5 / 9 alone is 0 in integers.
        const QRect upper(opt.rect.left(), opt.rect.top(), opt.rect.width(), opt.rect.height() * 5 / 9);
        const QPalette::ColorRole role =
            (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
        // The view paints its other cells with the same painter, so the font and pen set here must
        // be undone afterwards.
        painter->save();
        painter->setFont(opt.font);
        painter->setPen(opt.palette.color(QPalette::Normal, role));
        painter->drawText(upper.adjusted(2, 0, -3, 0), Qt::AlignRight | Qt::AlignBottom, opt.text);
        QFont small = opt.font;
        // A 10 point font gives 7.5; a 7 point one would give 5.25 and is held at 5.5. A font
        // sized in pixels reports -1 and also ends at 5.5.
        small.setPointSizeF(std::max(5.5, small.pointSizeF() * 0.75));
        painter->setFont(small);
        painter->setPen(mark == Reliability::Reliable  ? QColor(0x50, 0x50, 0x50)
                        : mark == Reliability::Caution ? QColor(0xB0, 0x70, 0x00)
                                                       : QColor(0xC0, 0x20, 0x20));
        // The 2 and 5 match the figure's margins above (2 left, 3 right), so both texts end at the
        // same right edge.
        const QRect lower(opt.rect.left() + 2, upper.bottom() + 1, opt.rect.width() - 5,
                          opt.rect.bottom() - upper.bottom() - 1);
        // The relative error is drawn even when the figure above it is withheld.
        const QVariant rse = index.data(relativeErrorRole);
        painter->drawText(
            lower, Qt::AlignRight | Qt::AlignTop,
            relativeErrorText(rse.isValid() ? std::optional<double>(rse.toDouble()) : std::nullopt, mark));
        painter->restore();
    } else {
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    }
    if (mark == Reliability::Reliable)
        return;
    // The mark: a triangle in the cell's top left corner.
    const int side = view_.show ? 7 : 4;
    QColor colour = mark == Reliability::Caution ? QColor(0xE0, 0x90, 0x00) : QColor(0xD0, 0x20, 0x20);
    if (!view_.show)
        colour = mark == Reliability::Caution ? QColor(0xB0, 0xB0, 0xB0) : QColor(0x70, 0x70, 0x70);
    QPainterPath corner;
    const QPoint o = opt.rect.topLeft();
    corner.moveTo(o);
    corner.lineTo(o + QPoint(side, 0));
    corner.lineTo(o + QPoint(0, side));
    corner.closeSubpath();
    painter->save();
    // Without antialiasing so small a triangle keeps hard edges.
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->fillPath(corner, colour);
    painter->restore();
}

} // namespace veska
