/*
 * Builds a fixed-size, non-modal credits window entirely in its constructor: a column of centred
 * labels, the path of the local database and a button that closes it. A small helper makes the
 * labels and gives them the dialog as parent, so they are freed with it. The dialog deletes itself
 * on closing, so a pointer kept elsewhere must be one that notices this, such as a QPointer.
 */
#include "app/about.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "survey/datafiles.h"

namespace {
// Returns a label owned by parent; the caller still has to add it to the layout, which sets its
// position in the column. Word wrap lets a long text grow downwards instead of widening the box.
QLabel *line(const QString &name, const QString &text, int pointSize, bool bold, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    label->setWordWrap(true);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSize(pointSize);
    f.setBold(bold);
    label->setFont(f);
    return label;
}
} // namespace

About::About(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("About"));
    setWindowTitle(QStringLiteral("About Electronic VESKA..."));
    // A fixed box: a title bar and nothing else on it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Closing destroys the object, so it must be created with new and not used after close().
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 12);
    layout->setSpacing(8);
    layout->addWidget(line(QStringLiteral("Label1"), QStringLiteral("Electronic  VESKA"), 18, true, this));
    layout->addWidget(
        line(QStringLiteral("Label2"), QStringLiteral("Household Energy Survey Explorer"), 12, true, this));
    layout->addWidget(line(QStringLiteral("Label3"), QStringLiteral("Beta Version 1.0 February 1997"), 8, false, this));
    layout->addSpacing(6);
    layout->addWidget(line(QStringLiteral("Label4"),
                           QStringLiteral("Developed by the Building Energy Data Laboratory "
                                          "for the Household Energy Studies Office"),
                           8, false, this));
    layout->addWidget(line(QStringLiteral("Label5"),
                           QStringLiteral("Survey data: a synthetic demonstration survey calibrated to the published "
                                          "national figures of the 1993 household energy survey; these are not the "
                                          "survey's own records."),
                           8, false, this));
    layout->addWidget(
        line(QStringLiteral("Label6"),
             QStringLiteral("Questions and comments: the data desk of the Building Energy Data Laboratory"), 8, false,
             this));
    // Where the analyst's stored sets are kept; the path may break after each folder.
    const QString local = QDir::current().absoluteFilePath(veska::localPath());
    QString breakable = local;
    // A zero-width space after each slash gives word wrap a place to break: "/home/data" may split
    // after either slash. The tooltip and the accessible name keep the path without these
    // characters.
    breakable.replace(QLatin1Char('/'), QStringLiteral("/\u200b"));
    QLabel *file = line(QStringLiteral("Label8"), QStringLiteral("Stored sets: ") + breakable, 8, false, this);
    file->setToolTip(local);
    file->setAccessibleName(QStringLiteral("Stored sets: ") + local);
    file->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(file);
    layout->addSpacing(6);

    continueButton_ = new QPushButton(QStringLiteral("Continue"), this);
    continueButton_->setObjectName(QStringLiteral("Continue"));
    continueButton_->setDefault(true);
    continueButton_->setMinimumWidth(90);
    layout->addWidget(continueButton_, 0, Qt::AlignHCenter);
    // Goes through close(), which is what sets off the deletion requested above.
    connect(continueButton_, &QPushButton::clicked, this, &QDialog::close);

    layout->addSpacing(6);
    layout->addWidget(line(QStringLiteral("Label7"),
                           QStringLiteral("This program is the property of the Household Energy Studies Office. "
                                          "All rights reserved."),
                           7, false, this));

    // Comes after the last widget is added, because the height is taken from the layout's hint for
    // its whole content. A label added below this point would not make the window taller.
    setFixedWidth(420);
    setFixedHeight(sizeHint().height());
}
