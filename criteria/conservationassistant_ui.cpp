/*
 * Builds a fixed-size, non-modal dialog that explains four choices and reports the picked one by
 * signal, without knowing the control that holds the mode. The constructor stacks a radio button
 * and a wrapped explanation per mode, then checks the option of the mode passed in. selectMode()
 * emits modeSelected before it closes the dialog, while Cancel goes straight to close and emits
 * nothing. Closing deletes the dialog, so a receiver has to take the mode from the signal.
 */
#include "criteria/conservationassistant_ui.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "criteria/groups.h"

namespace {
// The explanation of each mode, joined from its pieces when the window loads.
QString explanation(int mode)
{
    // The text for i appears below the button captioned with entry i of conservationModes(), so a
    // change of order there has to be made here too. The default branch serves mode 3.
    switch (mode) {
    case 0:
        return QStringLiteral("Select this option if you want to see only houses that have ALL of the conservation ") +
               QStringLiteral("factors you have checked.  For example, if you want to see houses that are ") +
               QStringLiteral("completely insultated, select this option and then check all of the various ") +
               QStringLiteral(
                   "insulation factors you are interested in (basement/crawlspace, walls, ceiling/roof, etc.).");
    case 1:
        return QStringLiteral("Select this option if you want to see only houses that have ANY of the conservation ") +
               QStringLiteral("factors you have checked.  For example, if you want to see houses that have ") +
               QStringLiteral("any insultation at all, select this option and then check all of the various ") +
               QStringLiteral(
                   "insulation factors you are interested in (basement/crawlspace, walls, ceiling/roof, etc.).");
    case 2:
        return QStringLiteral(
                   "Select this option if you want to see only houses that DO NOT have ALL of the conservation ") +
               QStringLiteral("factors you have checked.  For example, if you want to see houses that are ") +
               QStringLiteral("completely uninsultated, select this option and then check all of the various ") +
               QStringLiteral(
                   "insulation factors you are interested in (basement/crawlspace, walls, ceiling/roof, etc.).");
    default:
        return QStringLiteral(
                   "Select this option if you want to see only houses that DO NOT have ANY of the conservation ") +
               QStringLiteral("factors you have checked.  For example, if you want to see houses that may be ") +
               QStringLiteral("only partially insultated, select this option and then check all of the various ") +
               QStringLiteral("insulation factors (basement/crawlspace, walls, ceiling/roof, etc.).");
    }
}
} // namespace

ConservationAssistant::ConservationAssistant(int mode, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("boolhelp"));
    setWindowTitle(QStringLiteral("Conservation Query Assistant"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Closing destroys the dialog together with its child widgets, so the next opening needs a new
    // object.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));

    constexpr int margin = 10;
    constexpr int width = 440;
    constexpr int indent = 20;
    QFont bold = font();
    bold.setBold(true);

    // The group's default exclusivity keeps at most one option checked, which is why preselect()
    // needs no clearing step and selectMode() emits at most once.
    auto *options = new QButtonGroup(this);
    const QStringList &modes = veska::conservationModes();
    int y = margin;
    for (int i = 0; i < 4; ++i) {
        // value() yields an empty caption instead of failing if the mode list has fewer than four
        // entries.
        auto *option = new QRadioButton(modes.value(i), this);
        option->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        option->setFont(bold);
        option->adjustSize();
        option->move(margin, y);
        options->addButton(option, i);
        modeOptions_[size_t(i)] = option;
        y += option->height() + 2;

        auto *label = new QLabel(explanation(i), this);
        label->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        label->setWordWrap(true);
        const int w = width - indent;
        // Word wrap has to be on before heightForWidth() is asked, or the height would be that of
        // unwrapped text. Each label is 420 wide, and y moves on by its height plus 10.
        label->setGeometry(margin + indent, y, w, label->heightForWidth(w));
        explanations_[size_t(i)] = label;
        y += label->height() + 10;
    }

    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("Cancel"));
    selectButton_ = new QPushButton(QStringLiteral("Select"), this);
    selectButton_->setObjectName(QStringLiteral("Select"));
    const QSize buttonSize(81, 25);
    y += 2;
    // The buttons are placed from the right: Select at 10 + 440 - 81 = 369, Cancel at 369 - 8 - 81
    // = 280.
    selectButton_->setGeometry(margin + width - buttonSize.width(), y, buttonSize.width(), buttonSize.height());
    cancelButton_->setGeometry(selectButton_->x() - 8 - buttonSize.width(), y, buttonSize.width(), buttonSize.height());
    // Keeps Enter from pressing a button, which a dialog otherwise allows for its push buttons.
    selectButton_->setAutoDefault(false);
    cancelButton_->setAutoDefault(false);
    connect(selectButton_, &QPushButton::clicked, this, &ConservationAssistant::selectMode);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::close);

    // The text width plus a margin on both sides makes 460; the height follows from where the
    // stacked labels ended.
    setFixedSize(width + 2 * margin, y + buttonSize.height() + margin);
    preselect(mode);
}

void ConservationAssistant::preselect(int mode)
{
    // A mode outside 0 to 3, such as the -1 of a combo box with no selection, leaves the checked
    // option unchanged.
    if (mode >= 0 && mode < int(modeOptions_.size()))
        modeOptions_[size_t(mode)]->setChecked(true);
}

void ConservationAssistant::selectMode()
{
    // The signal is emitted even if the chosen mode equals the one the dialog opened with; with no
    // option checked it is not emitted.
    for (int i = 0; i < int(modeOptions_.size()); ++i)
        if (modeOptions_[size_t(i)]->isChecked())
            emit modeSelected(i);
    close();
}
