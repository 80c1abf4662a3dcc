#pragma once
// The main window at any size. At the designed size every control stands at
// its designed place; a larger window gives the extra room to the result grids
// and the chart (the summary, the criteria and the buttons keep their sizes,
// the criteria and the buttons staying below the grids); a smaller one shows
// scroll bars over the designed area instead of cutting it.
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QVector>

class QMainWindow;
class QScrollArea;
class QTableWidget;
class QWidget;

namespace veska {

class WindowFit : public QObject {
    Q_OBJECT
public:
    // Puts the window's control area into a scroll area (objectName "controlScroll")
    // and gives the window the size that shows the whole area.
    explicit WindowFit(QMainWindow *window);

    // The area that holds every control at its designed place, and the window
    // around it (with its menu line and status bar).
    QSize designAreaSize() const { return design_; }
    QSize designWindowSize() const;
    // Records the grids' rows and columns as laid out and fits the controls to the area's size.
    void start();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Placed {
        QPointer<QWidget> widget;
        QRect base;
        double moveX, moveY, growX, growY; // shares of the extra width and height
    };
    struct Grid {
        QPointer<QTableWidget> grid;
        QRect base;
        QSize basePage;
        QVector<int> columns, rows;
    };
    void fitArea();
    void fitGrid(Grid &g);

    QMainWindow *window_;
    QWidget *area_;
    QScrollArea *scroll_;
    QSize design_;
    QVector<Placed> placed_;
    QVector<Grid> grids_;
    bool started_ = false;
};

// The window's WindowFit (objectName "windowFit"), made on first call.
WindowFit *fitWindow(QMainWindow *window);

} // namespace veska
