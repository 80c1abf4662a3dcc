/*
 * Builds a fixed-size, non-modal dialog that explains four choices and writes the picked one into
 * a combo box owned elsewhere. The constructor stacks a radio button and a wrapped explanation for
 * each mode from top to bottom and ends with preselect(), which reads the combo box. Nothing goes
 * back until Select_Click() copies the checked position into the combo box. Both button handlers
 * close the dialog, and closing deletes it.
 */
#include "criteria/boolhelp_ui.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "criteria/groups.h"

namespace {
// The explanation of each mode, joined from its pieces when the window loads.
QString explanation(int mode)
{
    // The text for i is placed under entry i of conservationModes(), so both must keep the same
    // order. Mode 3, like any other number, takes the default branch.
    switch (mode) {
    case 0:
        return QStringLiteral("Select this option if you want to see only houses that have ALL of the conservation ")
            + QStringLiteral("factors you have checked.  For example, if you want to see houses that are ")
            + QStringLiteral("completely insultated, select this option and then check all of the various ")
            + QStringLiteral("insulation factors you are interested in (basement/crawlspace, walls, ceiling/roof, etc.).");
    case 1:
        return QStringLiteral("Select this option if you want to see only houses that have ANY of the conservation ")
            + QStringLiteral("factors you have checked.  For example, if you want to see houses that have ")
            + QStringLiteral("any insultation at all, select this option and then check all of the various ")
            + QStringLiteral("insulation factors you are interested in (basement/crawlspace, walls, ceiling/roof, etc.).");
    case 2:
        return QStringLiteral("Select this option if you want to see only houses that DO NOT have ALL of the conservation ")
            + QStringLiteral("factors you have checked.  For example, if you want to see houses that are ")
            + QStringLiteral("completely uninsultated, select this option and then check all of the various ")
            + QStringLiteral("insulation factors you are interested in (basement/crawlspace, walls, ceiling/roof, etc.).");
    default:
        return QStringLiteral("Select this option if you want to see only houses that DO NOT have ANY of the conservation ")
            + QStringLiteral("factors you have checked.  For example, if you want to see houses that may be ")
            + QStringLiteral("only partially insultated, select this option and then check all of the various ")
            + QStringLiteral("insulation factors (basement/crawlspace, walls, ceiling/roof, etc.).");
    }
}
} // namespace

boolhelp::boolhelp(QComboBox *conbool, QWidget *parent) : QDialog(parent), conbool_(conbool)
{
    setObjectName(QStringLiteral("boolhelp"));
    setWindowTitle(QStringLiteral("Conservation Query Assistant"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The object deletes itself once closed, so a plain pointer kept to it would dangle after
    // Select or Cancel.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));

    constexpr int margin = 10;
    constexpr int width = 440;
    constexpr int indent = 20;
    QFont bold = font();
    bold.setBold(true);

    // A button group is exclusive by default: checking one option clears the others, so
    // Select_Click() finds at most one checked.
    auto *options = new QButtonGroup(this);
    const QStringList &modes = veska::conservationModes();
    int y = margin;
    for (int i = 0; i < 4; ++i) {
        auto *option = new QRadioButton(modes.value(i), this);
        option->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        option->setFont(bold);
        // The size is taken after the bold font is set, as bold text is wider and taller; y then
        // advances by this height.
        option->adjustSize();
        option->move(margin, y);
        options->addButton(option, i);
        Option1[size_t(i)] = option;
        y += option->height() + 2;

        auto *label = new QLabel(explanation(i), this);
        label->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        label->setWordWrap(true);
        const int w = width - indent;
        // heightForWidth() gives the wrapped height only because word wrap is already on. The text
        // is 440 - 20 = 420 wide, and its height decides where the next option starts.
        label->setGeometry(margin + indent, y, w, label->heightForWidth(w));
        Label1[size_t(i)] = label;
        y += label->height() + 10;
    }

    cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("Cancel"));
    selectButton = new QPushButton(QStringLiteral("Select"), this);
    selectButton->setObjectName(QStringLiteral("Select"));
    const QSize buttonSize(81, 25);
    y += 2;
    // Select ends at the right edge of the text, at x = 10 + 440 - 81 = 369; Cancel goes 8 to its
    // left, at 369 - 8 - 81 = 280.
    selectButton->setGeometry(margin + width - buttonSize.width(), y, buttonSize.width(), buttonSize.height());
    cancelButton->setGeometry(selectButton->x() - 8 - buttonSize.width(), y, buttonSize.width(), buttonSize.height());
    // Without this a dialog treats its push buttons as default candidates, and Enter could press
    // one of them.
    selectButton->setAutoDefault(false);
    cancelButton->setAutoDefault(false);
    connect(selectButton, &QPushButton::clicked, this, &boolhelp::Select_Click);
    connect(cancelButton, &QPushButton::clicked, this, &boolhelp::Cancel_Click);

    setFixedSize(width + 2 * margin, y + buttonSize.height() + margin);
    preselect();
}

void boolhelp::preselect()
{
    // If the combo box has been destroyed, conbool_ is null and the first mode is used. A combo
    // box with nothing selected gives -1, which fails the range check and leaves the options as
    // they are.
    const int mode = conbool_ ? conbool_->currentIndex() : 0;
    if (mode >= 0 && mode < int(Option1.size()))
        Option1[size_t(mode)]->setChecked(true);
}

void boolhelp::Select_Click()
{
    // The loop position equals the combo box index. With no option checked, or the combo box gone,
    // nothing is written and the dialog still closes.
    for (int i = 0; i < int(Option1.size()); ++i)
        if (Option1[size_t(i)]->isChecked() && conbool_)
            conbool_->setCurrentIndex(i);
    close();
}

void boolhelp::Cancel_Click()
{
    close();
}
