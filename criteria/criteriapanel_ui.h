#pragma once
// The criteria panel: the eight criteria tabs with the sixteen groups, the
// income range lists, the conservation mode, the map that opens the zone map
// and the "?" that opens the conservation assistant. It offers the criteria
// as a snapshot and as the selection clause, restores a stored column, and
// tells when the criteria change.
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <array>
#include <vector>

#include "criteria/criteria.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QWidget;
class ConservationAssistant;
class ZoneMapDialog;

namespace veska {

class CriteriaPanel : public QObject {
    Q_OBJECT
public:
    // Builds the tabs on area, at their place on the window.
    explicit CriteriaPanel(QWidget *area, QObject *parent = nullptr);

    // What the controls hold now.
    Criteria criteria() const;
    // The selection clause of the criteria.
    QString clause() const;

    // Fills the two income lists.
    void fillincome();
    // Shows the conservation mode (0 to 3).
    void setConservationMode(int mode);
    // Restores the group of one stored criteria column from its value, without
    // running the groups' tick rules; the reasons for pieces it skipped.
    QStringList restoreColumn(const QString &value, const QString &column);
    // Shows the criteria in every control, without running the groups' tick
    // rules: one change.
    void showCriteria(const Criteria &criteria);
    // Marks with "*" the tabs where criteria are set.
    void marktabs();
    // Gives the keyboard focus to the first box of the front criteria tab.
    void focusCriteria();

    // Opens the zone map (the map picture's click) and the conservation
    // assistant (the "?"), or brings them to the front.
    void showZoneMap();
    void showConservationAssistant();

signals:
    // A box, a list or the mode changed: the snapshot is another one.
    void criteriaChanged();

private:
    void build();
    void wireRules();
    void tabChanged(int previousTab);
    void setGroupTicks(Group g, const std::vector<int> &ticks);
    void changed();
    // The income lists and their Ignore box as the criteria hold them.
    void showIncome(const Criteria &c);

    QWidget *area_;
    QTabWidget *tabs_ = nullptr;
    // Boxes 0..n of each check-box group, box 0 the Ignore box.
    std::array<std::vector<QCheckBox *>, GroupCount> groupBoxes_;
    QCheckBox *incomeIgnored_ = nullptr;
    std::array<QListWidget *, 2> incomeLists_{}; // lowest, highest
    QComboBox *conservationMode_ = nullptr;
    QPushButton *conservationHelp_ = nullptr;
    QLabel *mapPicture_ = nullptr;
    QPointer<ZoneMapDialog> zoneMap_;
    QPointer<ConservationAssistant> assistant_;
    int previousTab_ = 0;
    int quiet_ = 0; // restoring: one change signal at the end
};

} // namespace veska
