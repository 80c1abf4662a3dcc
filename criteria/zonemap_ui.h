#pragma once
// The zone map: the census regions and climate zones on a map, with a box on
// each region and beside each zone pattern. Every tick in the map is copied at
// once into the main window's region and zone groups.
#include <QCheckBox>
#include <QDialog>
#include <QPixmap>
#include <QPointer>
#include <vector>

class QLabel;
class QPushButton;

namespace veska {
// Makes the program's pictures (":/zonemap.svg", ":/usicon.svg") available.
void initResources();
// The framed 32 by 32 map of the country that opens the zone map.
QPixmap mapIcon();
}

// A check box that reports every mouse-button release over it, after a left
// release has toggled it (and a Space key toggle, which also changes the box).
class MapCheckBox : public QCheckBox {
    Q_OBJECT
public:
    MapCheckBox(const QString &caption, int index, QWidget *parent);
    int index() const { return index_; }

signals:
    void mouseUp(int index);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    int index_;
};

class zonemap : public QDialog {
    Q_OBJECT
public:
    // regionBoxes: theRegion(0..4) of the main window; zoneBoxes: zone(0..5).
    // The load step copies their ticks into the map.
    zonemap(std::vector<QCheckBox *> regionBoxes, std::vector<QCheckBox *> zoneBoxes, QWidget *parent = nullptr);

    QLabel *Picture1 = nullptr;
    std::vector<MapCheckBox *> check2;  // regions, indexed as theRegion
    std::vector<MapCheckBox *> Check1;  // zones, indexed as zone
    QPushButton *closeButton = nullptr;

    void check2_MouseUp(int index);
    void Check1_MouseUp(int index);

private:
    void load();
    static void applyRule(const std::vector<MapCheckBox *> &mapBoxes,
                          const std::vector<QPointer<QCheckBox>> &mainBoxes, int k);

    std::vector<QPointer<QCheckBox>> regionBoxes_;
    std::vector<QPointer<QCheckBox>> zoneBoxes_;
};
