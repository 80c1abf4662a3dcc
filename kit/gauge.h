#pragma once
// The progress gauge of the load and of "Show New Set".
#include <QDialog>
#include <functional>

class QFrame;

// The window: a trough and a red bar whose width tells the progress.
class ProgressGauge : public QDialog {
    Q_OBJECT
public:
    explicit ProgressGauge(QWidget *parent = nullptr);
    void setBarTwips(int twips);
    int barTwips() const { return barTwips_; }
    // Repaints the trough, sets the bar's width and repaints the bar.
    void showBar(int twips);

private:
    QFrame *bar_ = nullptr;    // objectName Shape1
    QFrame *trough_ = nullptr; // objectName Shape2
    int barTwips_ = 200;
};

namespace veska {
// "start" opens the gauge, "end" closes it, any other text is a step.
void gauge(const QString &text, int percent);
// The open gauge window, or null.
ProgressGauge *gaugeWindow();
// Called after every step with the caption and bar width in twips (for tests).
void setGaugeObserver(std::function<void(const QString &caption, int barTwips)> observer);
} // namespace veska
