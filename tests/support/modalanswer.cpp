#include "support/modalanswer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QTimer>

namespace vt {

ModalAnswerer::ModalAnswerer() : timer_(new QTimer)
{
    timer_->setInterval(5);
    QObject::connect(timer_, &QTimer::timeout, [this] { poll(); });
    timer_->start();
}

ModalAnswerer::~ModalAnswerer()
{
    delete timer_;
}

ModalAnswerer &ModalAnswerer::button(QMessageBox::StandardButton b)
{
    answers_.append({Answer::Button, b, {}});
    return *this;
}

ModalAnswerer &ModalAnswerer::text(const QString &t)
{
    answers_.append({Answer::Text, QMessageBox::NoButton, t});
    return *this;
}

ModalAnswerer &ModalAnswerer::cancel()
{
    answers_.append({Answer::Cancel, QMessageBox::NoButton, {}});
    return *this;
}

ModalAnswerer &ModalAnswerer::file(const QString &path)
{
    answers_.append({Answer::File, QMessageBox::NoButton, path});
    return *this;
}

void ModalAnswerer::poll()
{
    QWidget *w = QApplication::activeModalWidget();
    if (!w || !w->isVisible() || w->property("vtAnswered").toBool())
        return;
    w->setProperty("vtAnswered", true);
    SeenBox seen;
    seen.title = w->windowTitle();
    const bool haveAnswer = !answers_.isEmpty();
    const Answer a = haveAnswer ? answers_.takeFirst() : Answer{Answer::Cancel, QMessageBox::NoButton, {}};
    if (!haveAnswer)
        ++unexpected_;
    if (auto *box = qobject_cast<QMessageBox *>(w)) {
        seen.kind = QStringLiteral("message");
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        seen_.append(seen);
        QAbstractButton *b = nullptr;
        if (a.kind == Answer::Button)
            b = box->button(a.button);
        if (!b)
            b = box->escapeButton() ? box->escapeButton() : box->button(QMessageBox::Ok);
        QTimer::singleShot(0, b, [b] { b->click(); });
    } else if (auto *input = qobject_cast<QInputDialog *>(w)) {
        seen.kind = QStringLiteral("input");
        seen.text = input->labelText();
        seen.defaultText = input->textValue();
        seen_.append(seen);
        if (a.kind == Answer::Text) {
            input->setTextValue(a.text);
            QTimer::singleShot(0, input, [input] { input->accept(); });
        } else {
            QTimer::singleShot(0, input, [input] { input->reject(); });
        }
    } else if (auto *dlg = qobject_cast<QFileDialog *>(w)) {
        seen.kind = QStringLiteral("save");
        seen.defaultText = dlg->defaultSuffix();
        seen.text = dlg->nameFilters().join(QLatin1Char('|'));
        seen_.append(seen);
        if (a.kind == Answer::File) {
            dlg->selectFile(a.text);
            QTimer::singleShot(0, dlg, [dlg] { static_cast<QDialog *>(dlg)->accept(); });
        } else {
            QTimer::singleShot(0, dlg, [dlg] { dlg->reject(); });
        }
    } else {
        seen.kind = QStringLiteral("other");
        seen_.append(seen);
        if (auto *d = qobject_cast<QDialog *>(w))
            QTimer::singleShot(0, d, [d] { d->reject(); });
    }
}

QString oneMessage(const std::function<void()> &act)
{
    ModalAnswerer a;
    a.button(QMessageBox::Ok);
    act();
    if (a.seen().size() == 1 && a.seen().at(0).kind == QLatin1String("message") && a.unexpected() == 0)
        return a.seen().at(0).text;
    QStringList shown;
    for (const SeenBox &b : a.seen())
        shown << b.kind + QStringLiteral(": ") + b.text;
    return QStringLiteral("not one message box but %1: %2").arg(a.seen().size()).arg(shown.join(QStringLiteral("; ")));
}

} // namespace vt
