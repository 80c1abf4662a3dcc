#pragma once
// The zone map: the census regions and climate zones on a map, with a box on
// each region and beside each zone pattern. It opens with the ticks it is
// given and reports every change of them at once.
#include <QCheckBox>
#include <QDialog>
#include <QPixmap>
#include <vector>

class QLabel;
class QPushButton;

namespace veska {
// Makes the program's pictures (":/zonemap.svg", ":/usicon.svg") available.
void initResources();
// The framed 32 by 32 map of the country that opens the zone map.
QPixmap mapIcon(qreal devicePixelRatio = 1.0);
} // namespace veska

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

class ZoneMapDialog : public QDialog {
    Q_OBJECT
public:
    // regionTicks: boxes 0..4 of the region group (0 clear, else ticked);
    // zoneTicks: boxes 0..5 of the climate zone group.
    ZoneMapDialog(const std::vector<int> &regionTicks, const std::vector<int> &zoneTicks, QWidget *parent = nullptr);

signals:
    // The ticks of a group after a box of the map changed them.
    void regionsChanged(const std::vector<int> &ticks);
    void zonesChanged(const std::vector<int> &ticks);

private:
    static void load(const std::vector<int> &ticks, const std::vector<MapCheckBox *> &boxes);
    // Runs the group rule after box k changed; the ticks as they then are.
    static std::vector<int> applyRule(const std::vector<MapCheckBox *> &boxes, int k);

    QLabel *picture_ = nullptr;
    std::vector<MapCheckBox *> regionBoxes_; // objectNames check2(i)
    std::vector<MapCheckBox *> zoneBoxes_;   // objectNames Check1(i)
    QPushButton *closeButton_ = nullptr;
};
