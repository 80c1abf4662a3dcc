// The results panel's standard errors: the items and boxes hold them, the
// delegate of each grid draws them as the view asks.
#include <QTableWidget>

#include "survey/errorcells_ui.h"
#include "survey/resultspanel_ui.h"
#include "survey/textbox_ui.h"

namespace veska {

void ResultsPanel::showErrors(const SetErrors *errors, const ErrorView &view)
{
    // The errors go into the items beside their texts: no edit of a figure.
    ++writing_;
    for (int g = 0; g < gridCount; ++g) {
        QTableWidget *grid = grids_[size_t(g)];
        auto *delegate = qobject_cast<ErrorCellDelegate *>(grid->itemDelegate());
        if (!delegate) {
            delegate = new ErrorCellDelegate(grid);
            grid->setItemDelegate(delegate);
        }
        delegate->setView(view);
        putCellErrors(grid, g, errors);
    }
    const std::array<std::pair<TextBox *, SummaryFigure>, 4> boxes{
        {{households_, SumHouseholds},
         {occupants_, SumOccupants},
         {floorspace_, SumFloorspace},
         {floorspacePerHousehold_, SumFloorspacePerHousehold}}};
    for (const auto &[box, figure] : boxes) {
        const auto &e = errors ? errors->summary[size_t(figure)] : std::optional<FigureError>();
        const FigureError *shown = e && !box->text().isEmpty() ? &*e : nullptr;
        putBoxError(box, shown);
        // The box's mark: a coloured frame while the errors are shown.
        QString frame;
        if (view.show && shown && shown->mark != Reliability::Reliable)
            frame = shown->mark == Reliability::Caution ? QStringLiteral("border: 2px solid #e09000;")
                                                        : QStringLiteral("border: 2px solid #d02020;");
        box->setStyleSheet(frame);
        box->setMark(shown ? std::optional<Reliability>(shown->mark) : std::nullopt, view.show,
                     view.withhold && shown && shown->mark == Reliability::NotReliable);
    }
    // The surveyed count and the income range are no estimates: empty properties.
    for (TextBox *box : {surveyed_, income_}) {
        putBoxError(box, nullptr);
        box->setMark(std::nullopt, view.show, false);
    }
    --writing_;
}

} // namespace veska
