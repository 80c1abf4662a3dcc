#pragma once
// The progress gauge of the load and of "Show New Set".
#include <QDialog>
#include <functional>

class QFrame;

// The window: a trough and a red bar whose width tells the progress.
class gage : public QDialog {
    Q_OBJECT
public:
    explicit gage(QWidget *parent = nullptr);
    QFrame *Shape1 = nullptr; // the bar
    QFrame *Shape2 = nullptr; // the trough
    void setBarTwips(int twips);
    int barTwips() const { return barTwips_; }

private:
    int barTwips_ = 200;
};

namespace veska {
// "start" opens the gauge, "end" closes it, any other text is a step.
void gauge(const QString &text, int percent);
// The open gauge window, or null.
gage *gaugeWindow();
// Called after every step with the caption and bar width in twips (for tests).
void setGaugeObserver(std::function<void(const QString &caption, int barTwips)> observer);
} // namespace veska
