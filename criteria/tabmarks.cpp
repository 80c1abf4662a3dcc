#include "criteria/tabmarks.h"

namespace veska {

QStringList tabMarks(const Criteria &c)
{
    struct Tab {
        const char *caption;
        std::vector<Group> deciding;
        bool withIncome;
    };
    static const Tab tabs[8] = {
        {"Type/Occupnt", {Building, Owner}, false},
        {"Size/Vintage", {Size, Theyr}, false},
        {"Region/Climate", {TheRegion, Zone}, false},
        {"Conservation", {Conserve}, false},
        {"End-Use Fuels", {Heating, Ac, Hotwater, Cooking}, false},
        {"Walls/Windows", {Wall, Windows}, false},
        {"Income", {Liheap}, true},
        {"Heating", {Equip}, false},
    };
    QStringList captions;
    for (const Tab &tab : tabs) {
        bool marked = tab.withIncome && !c.incomeIgnored;
        for (Group g : tab.deciding)
            marked = marked || !c.ignored(g);
        captions.append(QString::fromLatin1(tab.caption) + (marked ? QStringLiteral("*") : QString()));
    }
    return captions;
}

} // namespace veska
