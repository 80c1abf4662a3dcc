// The zone map beside the main window's theRegion(0..4) and zone(0..5) groups.
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "app/fonts.h"
#include "support/vt.h"

namespace {

using Ticks = QList<int>;

// The main window with its two groups, theRegion(0..4) and zone(0..5), every
// Ignore box ticked; the map opened with a click on its picture (Image1).
struct MainGroups {
    vt::Program program;
    QList<QCheckBox *> regions = vt::findArray<QCheckBox>(program.w, QStringLiteral("theRegion"));
    QList<QCheckBox *> zones = vt::findArray<QCheckBox>(program.w, QStringLiteral("zone"));
    static void set(const QList<QCheckBox *> &boxes, const Ticks &ticks)
    {
        for (int i = 0; i < boxes.size(); ++i)
            boxes[i]->setChecked(ticks.value(i) != 0);
    }
    QPointer<QWidget> open()
    {
        QTest::mouseClick(vt::find<QLabel>(program.w, QStringLiteral("Image1")), Qt::LeftButton);
        QPointer<QWidget> map = vt::window(QStringLiteral("zonemap"));
        if (!QTest::qWaitForWindowExposed(map))
            qWarning("zonemap not shown");
        return map;
    }
};

template<typename Boxes>
Ticks ticks(const Boxes &boxes)
{
    Ticks t;
    for (auto *b : boxes)
        t << (b->isChecked() ? 1 : 0);
    return t;
}

QCheckBox *mapBox(QWidget *map, const QString &name)
{
    return vt::find<QCheckBox>(map, name);
}

QList<QCheckBox *> regionsOf(QWidget *map)
{
    return vt::findArray<QCheckBox>(map, QStringLiteral("check2"));
}

QList<QCheckBox *> zonesOf(QWidget *map)
{
    return vt::findArray<QCheckBox>(map, QStringLiteral("Check1"));
}

} // namespace

class TestZonemap : public QObject {
    Q_OBJECT
private slots:
    // The program's own font set-up, as at start-up.
    void initTestCase() { veska::installFontSubstitutions(); }
    void window();
    void loadCopiesMainTicks();
    void tickRule_data();
    void tickRule();
    void mainChangesAreOverwritten();
    void closeDiscards_data();
    void closeDiscards();
    void boxesSitOnPictureAndLegend();
    void openedFromTheMainWindow();
};

void TestZonemap::window()
{
    MainGroups main;
    QPointer<QWidget> map = main.open();
    QVERIFY(map);
    QCOMPARE(map->objectName(), QStringLiteral("zonemap"));
    QCOMPARE(map->windowTitle(), QStringLiteral("Census Region and Climate Zone Selection Map"));
    QVERIFY(!map->isModal());
    QVERIFY(!(map->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(map->windowFlags() & Qt::WindowMinimizeButtonHint));

    auto *heading = map->findChild<QLabel *>(QStringLiteral("Label1"));
    QVERIFY(heading);
    QCOMPARE(heading->text(),
             QStringLiteral(
                 "Click the check box(es) next to region(s) and climate zone(s) you want to include in the new case:"));
    QVERIFY(heading->font().bold());
    QCOMPARE(heading->palette().color(QPalette::WindowText), QColor(Qt::blue));

    // The picture is shown at its size and is not blank: the map came out of
    // the program's resources.
    auto *picture = map->findChild<QLabel *>(QStringLiteral("Picture1"));
    QVERIFY(picture);
    QCOMPARE(picture->size(), QSize(581, 405));
    const QImage img = picture->pixmap().toImage();
    QVERIFY(!img.isNull());
    int dark = 0;
    for (int y = 0; y < img.height(); y += 3)
        for (int x = 0; x < img.width(); x += 3)
            if (qGray(img.pixel(x, y)) < 96)
                ++dark;
    QVERIFY2(dark > 500, qPrintable(QStringLiteral("only %1 dark samples").arg(dark)));

    const QStringList regionCaptions{"All Regions", "Northeast", "Midwest", "South", "West"};
    for (int i = 0; i < 5; ++i)
        QCOMPARE(mapBox(map, QStringLiteral("check2(%1)").arg(i))->text(), regionCaptions[i]);
    const QStringList zoneCaptions{"All Zones",
                                   "Zone 1 < 2,000 CDD and > 7,000 HDD",
                                   "Zone 2 < 2,000 CDD and 5,500 - 7,000 HDD",
                                   "Zone 3 < 2,000 CDD and > 4,000 - 5,499 HDD",
                                   "Zone 4 < 2,000 CDD and < 4,000 HDD",
                                   "Zone 5 2,000 CDD or more and < 4,000 HDD"};
    for (int i = 0; i < 6; ++i)
        QCOMPARE(mapBox(map, QStringLiteral("Check1(%1)").arg(i))->text(), zoneCaptions[i]);
    auto *close = map->findChild<QPushButton *>(QStringLiteral("Close"));
    QVERIFY(close);
    QCOMPARE(close->text(), QStringLiteral("Close"));
}

void TestZonemap::loadCopiesMainTicks()
{
    // "South" and "Zone 3" ticked in the main window.
    MainGroups main;
    MainGroups::set(main.regions, {0, 0, 0, 1, 0});
    MainGroups::set(main.zones, {0, 0, 0, 1, 0, 0});
    QPointer<QWidget> map = main.open();
    QVERIFY(map);
    QCOMPARE(ticks(regionsOf(map)), (Ticks{0, 0, 0, 1, 0}));
    QCOMPARE(ticks(zonesOf(map)), (Ticks{0, 0, 0, 1, 0, 0}));
    // Loading changes nothing in the main window.
    QCOMPARE(ticks(main.regions), (Ticks{0, 0, 0, 1, 0}));
    QCOMPARE(ticks(main.zones), (Ticks{0, 0, 0, 1, 0, 0}));
}

void TestZonemap::tickRule_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<Ticks>("before");
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("button");
    QTest::addColumn<Ticks>("after");
    const int left = int(Qt::LeftButton), right = int(Qt::RightButton);

    QTest::newRow("Midwest over All Regions") << "check2" << Ticks{1, 0, 0, 0, 0} << 2 << left << Ticks{0, 0, 1, 0, 0};
    QTest::newRow("second region joins") << "check2" << Ticks{0, 0, 1, 0, 0} << 4 << left << Ticks{0, 0, 1, 0, 1};
    QTest::newRow("last region cleared") << "check2" << Ticks{0, 0, 0, 1, 0} << 3 << left << Ticks{1, 0, 0, 0, 0};
    QTest::newRow("All Regions clears the rest")
        << "check2" << Ticks{0, 1, 0, 1, 1} << 0 << left << Ticks{1, 0, 0, 0, 0};
    QTest::newRow("All Zones clears every zone")
        << "Check1" << Ticks{0, 1, 0, 1, 0, 1} << 0 << left << Ticks{1, 0, 0, 0, 0, 0};
    QTest::newRow("All Zones stays ticked")
        << "Check1" << Ticks{1, 0, 0, 0, 0, 0} << 0 << left << Ticks{1, 0, 0, 0, 0, 0};
    QTest::newRow("Zone 5 over All Zones")
        << "Check1" << Ticks{1, 0, 0, 0, 0, 0} << 5 << left << Ticks{0, 0, 0, 0, 0, 1};
    // Other buttons change no box; the rule still runs after the release.
    QTest::newRow("right button on a zone")
        << "Check1" << Ticks{1, 0, 0, 0, 0, 0} << 2 << right << Ticks{1, 0, 0, 0, 0, 0};
    QTest::newRow("right button on All Regions")
        << "check2" << Ticks{0, 1, 1, 0, 0} << 0 << right << Ticks{1, 0, 0, 0, 0};
    QTest::newRow("right button on a ticked region")
        << "check2" << Ticks{0, 1, 0, 0, 0} << 1 << right << Ticks{0, 1, 0, 0, 0};
}

void TestZonemap::tickRule()
{
    QFETCH(QString, group);
    QFETCH(Ticks, before);
    QFETCH(int, box);
    QFETCH(int, button);
    QFETCH(Ticks, after);

    MainGroups main;
    const bool regions = group == QLatin1String("check2");
    MainGroups::set(regions ? main.regions : main.zones, before);
    const Ticks otherBefore = ticks(regions ? main.zones : main.regions);
    QPointer<QWidget> map = main.open();
    QVERIFY(map);

    QCheckBox *b = mapBox(map, QStringLiteral("%1(%2)").arg(group).arg(box));
    QVERIFY(b);
    QTest::mouseClick(b, Qt::MouseButton(button), {}, b->rect().center());

    QCOMPARE(ticks(regions ? regionsOf(map) : zonesOf(map)), after);
    QCOMPARE(ticks(regions ? main.regions : main.zones), after);
    // The other group of the main window is left alone.
    QCOMPARE(ticks(regions ? main.zones : main.regions), otherBefore);
}

void TestZonemap::mainChangesAreOverwritten()
{
    MainGroups main;
    QPointer<QWidget> map = main.open();
    QVERIFY(map);

    // The user ticks "Northeast" on the tab while the map is open.
    MainGroups::set(main.regions, {0, 1, 0, 0, 0});
    QCOMPARE(ticks(regionsOf(map)), (Ticks{1, 0, 0, 0, 0}));

    // The next click on the map's regions writes the whole group from the map.
    QCheckBox *west = mapBox(map, QStringLiteral("check2(4)"));
    QTest::mouseClick(west, Qt::LeftButton, {}, west->rect().center());
    QCOMPARE(ticks(main.regions), (Ticks{0, 0, 0, 0, 1}));

    // A click among the zones rewrites the zones only.
    MainGroups::set(main.zones, {0, 0, 1, 0, 0, 0});
    MainGroups::set(main.regions, {0, 1, 0, 0, 0});
    QCheckBox *zone4 = mapBox(map, QStringLiteral("Check1(4)"));
    QTest::mouseClick(zone4, Qt::LeftButton, {}, zone4->rect().center());
    QCOMPARE(ticks(main.zones), (Ticks{0, 0, 0, 0, 1, 0}));
    QCOMPARE(ticks(main.regions), (Ticks{0, 1, 0, 0, 0}));
}

void TestZonemap::closeDiscards_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Close button") << false;
    QTest::newRow("Escape key") << true;
}

void TestZonemap::closeDiscards()
{
    QFETCH(bool, escape);
    MainGroups main;
    QPointer<QWidget> map = main.open();
    QVERIFY(map);
    QCheckBox *south = mapBox(map, QStringLiteral("check2(3)"));
    QTest::mouseClick(south, Qt::LeftButton, {}, south->rect().center());
    if (escape)
        QTest::keyClick(map, Qt::Key_Escape);
    else
        QTest::mouseClick(map->findChild<QPushButton *>(QStringLiteral("Close")), Qt::LeftButton);
    QTRY_VERIFY(map.isNull());
    // What the map wrote stays in the main window.
    QCOMPARE(ticks(main.regions), (Ticks{0, 0, 0, 1, 0}));
}

void TestZonemap::boxesSitOnPictureAndLegend()
{
    MainGroups main;
    QPointer<QWidget> map = main.open();
    QVERIFY(map);
    const QRect picture(QPoint(0, 0), vt::find<QLabel>(map, QStringLiteral("Picture1"))->size());

    const QList<QCheckBox *> all = regionsOf(map) + zonesOf(map);
    for (int i = 0; i < all.size(); ++i) {
        // Whole caption inside the picture, no two boxes overlapping.
        QVERIFY2(picture.contains(all[i]->geometry()), qPrintable(all[i]->objectName()));
        QVERIFY2(all[i]->width() >= all[i]->sizeHint().width(), qPrintable(all[i]->objectName()));
        for (int j = i + 1; j < all.size(); ++j)
            QVERIFY2(!all[i]->geometry().intersects(all[j]->geometry()),
                     qPrintable(all[i]->objectName() + QStringLiteral(" / ") + all[j]->objectName()));
    }

    // Region boxes at their places: West top left, Midwest top centre,
    // Northeast top right, South lower right, All Regions below, left of centre.
    auto centre = [&](int i) { return regionsOf(map)[i]->geometry().center(); };
    const int w = picture.width(), h = picture.height();
    QVERIFY(centre(4).x() < w / 3 && centre(4).y() < h / 3);
    QVERIFY(centre(2).x() > w / 3 && centre(2).x() < 2 * w / 3 && centre(2).y() < h / 3);
    QVERIFY(centre(1).x() > 2 * w / 3 && centre(1).y() < h / 3);
    QVERIFY(centre(3).x() > w / 2 && centre(3).y() > h / 3 && centre(3).y() < 3 * h / 4);
    QVERIFY(centre(0).x() < w / 2 && centre(0).y() > 3 * h / 4);
    // All Zones below All Regions.
    QVERIFY(zonesOf(map)[0]->y() > regionsOf(map)[0]->y());

    // Each zone box stands at the right of its legend pattern: the legend's
    // boxes lie at x 150..180, y 318 + 17 (zone - 1) .. + 12.
    for (int z = 1; z <= 5; ++z) {
        const QRect g = zonesOf(map)[z]->geometry();
        const int legendMiddle = 318 + 17 * (z - 1) + 6;
        QVERIFY2(qAbs(g.center().y() - legendMiddle) <= 3, qPrintable(QString::number(z)));
        QVERIFY(g.left() > 180 && g.left() < 195);
    }
}

void TestZonemap::openedFromTheMainWindow()
{
    vt::Program p;
    QVERIFY(p.w);
    auto *image = p.w->findChild<QLabel *>(QStringLiteral("Image1"));
    QVERIFY(image);
    QVERIFY(!image->pixmap().isNull());
    auto mainBox = [&](const QString &name) { return p.w->findChild<QCheckBox *>(name); };
    auto *tabs = p.w->findChild<QTabWidget *>(QStringLiteral("SSTab1"));
    QVERIFY(tabs);
    const QString regionTab = tabs->tabText(2);

    // "South" and "Zone 3" ticked on the tab, as a recall leaves them.
    mainBox(QStringLiteral("theRegion(0)"))->setChecked(false);
    mainBox(QStringLiteral("theRegion(3)"))->setChecked(true);
    mainBox(QStringLiteral("zone(0)"))->setChecked(false);
    mainBox(QStringLiteral("zone(3)"))->setChecked(true);

    QTest::mouseClick(image, Qt::LeftButton);
    QPointer<QWidget> map = vt::window(QStringLiteral("zonemap"));
    QVERIFY(map);
    QVERIFY(QTest::qWaitForWindowExposed(map));
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(ticks(regionsOf(map)), (Ticks{0, 0, 0, 1, 0}));
    QCOMPARE(ticks(zonesOf(map)), (Ticks{0, 0, 0, 1, 0, 0}));

    QCheckBox *midwest = mapBox(map, QStringLiteral("check2(2)"));
    QTest::mouseClick(midwest, Qt::LeftButton, {}, midwest->rect().center());
    QCOMPARE(ticks(vt::findArray<QCheckBox>(p.w, QStringLiteral("theRegion"))), (Ticks{0, 0, 1, 1, 0}));
    // The markers wait for the next change of tab.
    QCOMPARE(tabs->tabText(2), regionTab);

    // A second click on the picture only brings the same map to the front;
    // it is not loaded again.
    mainBox(QStringLiteral("zone(3)"))->setChecked(false);
    mainBox(QStringLiteral("zone(0)"))->setChecked(true);
    QTest::mouseClick(image, Qt::LeftButton);
    QCOMPARE(vt::windowsNamed(QStringLiteral("zonemap")), QList<QWidget *>{map.data()});
    QCOMPARE(ticks(zonesOf(map)), (Ticks{0, 0, 0, 1, 0, 0}));

    QTest::mouseClick(map->findChild<QPushButton *>(QStringLiteral("Close")), Qt::LeftButton);
    QTRY_VERIFY(map.isNull());
    // Opened again, it is loaded afresh from the tab.
    QTest::mouseClick(image, Qt::LeftButton);
    map = vt::window(QStringLiteral("zonemap"));
    QVERIFY(map);
    QCOMPARE(ticks(regionsOf(map)), (Ticks{0, 0, 1, 1, 0}));
    QCOMPARE(ticks(zonesOf(map)), (Ticks{1, 0, 0, 0, 0, 0}));
}

QTEST_MAIN(TestZonemap)
#include "test_zonemap.moc"
