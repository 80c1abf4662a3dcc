#pragma once
// What the tests of stored sets share: rows of the test's own local database,
// written and read with SQL beside the program, and the sets list as shown.
#include <QtTest>
#include <QCheckBox>
#include <QListWidget>
#include <QTableWidget>

#include "app/textbox.h"
#include "app/veskamain.h"
#include "sets/setstable.h"
#include "support/fixture.h"
#include "support/probes.h"
#include "survey/database.h"

namespace vt {

inline std::unique_ptr<veska::Database> local(const ProgramDir &dir)
{
    QString error;
    auto db = veska::Database::open(dir.file(veska::localFile), veska::Database::Mode::ReadWrite, &error);
    if (!db)
        qWarning() << error;
    return db;
}

inline bool sql(const ProgramDir &dir, const QString &statement, const QVariantList &params = {})
{
    auto db = local(dir);
    QString error;
    if (!db || !db->execute(statement, params, &error)) {
        qWarning() << statement << error;
        return false;
    }
    return true;
}

// A copy of the "All Houses" row under another name, with some columns changed.
inline bool addSet(const ProgramDir &dir, const QString &name, const QVariantMap &changes = {})
{
    auto db = local(dir);
    QString error;
    bool ok = db && db->execute(QStringLiteral("CREATE TEMP TABLE copied AS SELECT * FROM sets WHERE setname = 'All Houses'"), {}, &error)
        && db->execute(QStringLiteral("UPDATE copied SET setname = ?"), {name}, &error);
    for (auto it = changes.begin(); ok && it != changes.end(); ++it)
        ok = db->execute(QStringLiteral("UPDATE copied SET [%1] = ?").arg(it.key()), {it.value()}, &error);
    ok = ok && db->execute(QStringLiteral("INSERT INTO sets SELECT * FROM copied"), {}, &error);
    if (!ok)
        qWarning() << name << error;
    return ok;
}

// One column of the row of that name (exact name), or an invalid value.
inline QVariant value(const ProgramDir &dir, const QString &name, const QString &column)
{
    auto db = local(dir);
    QString error;
    auto rs = db ? db->snapshot(QStringLiteral("SELECT [%1] FROM sets WHERE setname = ? COLLATE BINARY").arg(column),
                                {name}, &error)
                 : std::nullopt;
    if (!rs || rs->recordCount() == 0)
        return QVariant();
    rs->moveFirst();
    return rs->field(0);
}

// Every row, every column, as text: to show that nothing was changed.
inline QStringList dump(const ProgramDir &dir)
{
    return setsDump(dir.file(veska::localFile));
}

inline QStringList names(const ProgramDir &dir)
{
    auto db = local(dir);
    QString error;
    auto rs = db ? db->snapshot(QStringLiteral("SELECT setname FROM sets ORDER BY rowid"), &error) : std::nullopt;
    QStringList out;
    if (rs)
        for (const QVariantList &row : rs->rows)
            out << row.value(0).toString();
    return out;
}

inline QStringList entries(const veskamain *w)
{
    QStringList out;
    for (int i = 0; i < w->SetsList->count(); ++i)
        out << w->SetsList->item(i)->text();
    return out;
}

inline QString selected(const veskamain *w)
{
    const QListWidgetItem *item = w->SetsList->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

inline QString corner(const veskamain *w, int g = 0)
{
    const QTableWidgetItem *item = w->Grid1[size_t(g)]->item(0, 0);
    return item ? item->text() : QString();
}

inline QPoint entryPoint(veskamain *w, const QString &name)
{
    for (int i = 0; i < w->SetsList->count(); ++i)
        if (w->SetsList->item(i)->text() == name) {
            w->SetsList->scrollToItem(w->SetsList->item(i));
            return w->SetsList->visualItemRect(w->SetsList->item(i)).center();
        }
    return {};
}

// Clicks the entry as the analyst does.
inline bool clickEntry(veskamain *w, const QString &name)
{
    const QPoint at = entryPoint(w, name);
    if (at.isNull())
        return false;
    QTest::mouseClick(w->SetsList->viewport(), Qt::LeftButton, {}, at);
    return selected(w) == name;
}

inline QCheckBox *box(veskamain *w, const QString &objectName)
{
    return w->findChild<QCheckBox *>(objectName);
}

inline QString text(veskamain *w, const char *box)
{
    auto *b = w->findChild<TextBox *>(QLatin1String(box));
    return b ? b->text() : QStringLiteral("<no box>");
}

} // namespace vt
