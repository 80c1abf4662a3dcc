#include "support/probes.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "app/veskamain.h"
#include "survey/database.h"

namespace vt {

QStringList shownTexts(veskamain *w)
{
    QStringList s;
    const veska::SummaryTexts t = w->summaryTexts();
    s << t.nblds << t.nsurvey << t.noccs << t.floorspace << t.floorspaceperbld << t.avgincome;
    for (const auto &grid : w->gridTexts())
        for (const auto &row : grid)
            for (const QString &cell : row)
                s << cell;
    return s;
}

QStringList screenState(veskamain *w)
{
    QStringList s = shownTexts(w);
    s << QString::number(w->trash->isHidden()) << QString::number(w->store->isEnabled());
    for (int i = 0; i < w->SetsList->count(); ++i)
        s << w->SetsList->item(i)->text();
    s << QString::number(w->SetsList->currentRow());
    return s;
}

QString rowText(const QVariantList &row)
{
    QStringList cells;
    for (const QVariant &v : row)
        cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
    return cells.join(QLatin1Char('|'));
}

QStringList setsDump(const QString &file)
{
    QString error;
    auto db = veska::Database::open(file, veska::Database::Mode::ReadOnly, &error);
    auto rs = db ? db->snapshot(QStringLiteral("SELECT * FROM sets ORDER BY rowid"), &error) : std::nullopt;
    if (!rs)
        return {error};
    QStringList out;
    for (const QVariantList &row : rs->rows)
        out << rowText(row);
    return out;
}

} // namespace vt
