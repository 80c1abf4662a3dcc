/*
 * Reads a survey's description from JSON into a SurveyDescription, checking names, conditions and
 * sums against the survey's own tables as it goes. A Reader carries the first error through the
 * nested read functions, and they test failed() before relying on what was read. The order of
 * sections matters: tables come first because later checks look up columns in them, tabs before
 * groups, and statements before grids. A description is handed out only when the whole text
 * passed. surveyDescription does this once for the description built into the program and ends the
 * program if it fails.
 */
#include "description/description.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <cstdio>
#include <cstdlib>

// The shipped description is compiled into the static library; registering
// it here keeps the linker from dropping it.
static void registerDescription()
{
    // The macro declares a function that lives at global scope, so it cannot be used inside a
    // namespace; that is why this wrapper stands outside veska.
    Q_INIT_RESOURCE(description);
}

namespace veska {

namespace {

// Reads the keys of one object, keeping the first error with where it was met.
class Reader {
public:
    // The string belongs to the caller, must outlive the reader and must start empty, because an
    // empty string is what says that nothing has failed.
    explicit Reader(QString *error) : error_(error) { }
    bool failed() const { return !error_->isEmpty(); }

    void fail(const QString &where, const QString &what)
    {
        // Later errors are dropped: they often follow from the first, such as missing keys in an
        // object that was not an object at all.
        if (error_->isEmpty())
            *error_ = where.isEmpty() ? what : where + QStringLiteral(": ") + what;
    }

    QJsonValue need(const QJsonObject &o, const char *key, const QString &where)
    {
        // A missing key comes back as undefined, which callers can tell apart from a value of the
        // wrong type.
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            fail(where, QStringLiteral("the key \"%1\" is missing").arg(QLatin1String(key)));
        return v;
    }

    QString text(const QJsonObject &o, const char *key, const QString &where, bool required = true)
    {
        // An optional key may be absent, but when present it must still be a text.
        if (!required && !o.contains(QLatin1String(key)))
            return QString();
        const QJsonValue v = need(o, key, where);
        if (!v.isUndefined() && !v.isString())
            fail(where, QStringLiteral("\"%1\" must be a text").arg(QLatin1String(key)));
        return v.toString();
    }

    // Reads a whole number within low and high, both included. Absent optional keys and refused
    // values alike give the fallback, so a caller has to ask failed() to tell them apart.
    int number(const QJsonObject &o, const char *key, const QString &where, int low, int high, bool required = true,
               int otherwise = 1)
    {
        if (!required && !o.contains(QLatin1String(key)))
            return otherwise;
        const QJsonValue v = need(o, key, where);
        if (v.isUndefined())
            return otherwise;
        const double d = v.toDouble(-1e300);
        // A value that is not a number is caught first, before any conversion to int. Then 2.5 is
        // refused because int(2.5) is 2, and with a range of 1 to 20 the number 20 passes and 21
        // does not.
        if (!v.isDouble() || d != double(int(d)) || d < low || d > high) {
            fail(where, QStringLiteral("\"%1\" must be a whole number from %2 to %3")
                            .arg(QLatin1String(key))
                            .arg(low)
                            .arg(high));
            return otherwise;
        }
        return int(d);
    }

    QJsonArray list(const QJsonObject &o, const char *key, const QString &where, bool required = true)
    {
        if (!required && !o.contains(QLatin1String(key)))
            return {};
        const QJsonValue v = need(o, key, where);
        if (!v.isUndefined() && !v.isArray())
            fail(where, QStringLiteral("\"%1\" must be a list").arg(QLatin1String(key)));
        return v.toArray();
    }

    QStringList texts(const QJsonObject &o, const char *key, const QString &where, bool required = true)
    {
        QStringList out;
        for (const QJsonValue &v : list(o, key, where, required)) {
            // A wrong entry still adds an empty text, so the result keeps the list's length; the
            // recorded error is what makes it unusable.
            if (!v.isString())
                fail(where, QStringLiteral("\"%1\" must be a list of texts").arg(QLatin1String(key)));
            out << v.toString();
        }
        return out;
    }

    QJsonObject object(const QJsonValue &v, const QString &where)
    {
        if (!v.isObject())
            fail(where, QStringLiteral("must be an object"));
        // Anything but an object becomes an empty one, so callers can go on reading keys without a
        // crash while the first error stands.
        return v.toObject();
    }

private:
    QString *error_;
};

// Accepts a letter or underscore followed by letters, digits and underscores: house_2 passes,
// while 2house and a.b do not.
bool plainName(const QString &s)
{
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return name.match(s).hasMatch();
}

// An absent key arrives as an empty text and means boxes. An unknown word also returns Boxes, so
// the result counts only when ok is true.
GroupDescription::Kind kindOf(const QString &kind, bool *ok)
{
    *ok = true;
    if (kind.isEmpty() || kind == QLatin1String("boxes"))
        return GroupDescription::Kind::Boxes;
    if (kind == QLatin1String("factors"))
        return GroupDescription::Kind::Factors;
    if (kind == QLatin1String("range"))
        return GroupDescription::Kind::Range;
    *ok = false;
    return GroupDescription::Kind::Boxes;
}

// Reads the tick boxes of a group and judges the condition of each, stopping at the first error.
// g.kind must be set beforehand, because it decides what form a condition may have.
void readBoxes(Reader &r, const QJsonObject &o, const QString &where, const SurveyDescription &d,
               GroupDescription &g)
{
    const QJsonArray boxes = r.list(o, "boxes", where);
    if (!r.failed() && boxes.isEmpty())
        r.fail(where, QStringLiteral("\"boxes\" is empty"));
    // Lets isPlainCondition check the names in a condition against the survey's tables.
    auto known = [&d](const QString &name) { return d.knowsColumn(name); };
    for (int i = 0; i < boxes.size() && !r.failed(); ++i) {
        const QString at = where + QStringLiteral(", box %1").arg(i + 1);
        const QJsonObject b = r.object(boxes.at(i), at);
        BoxDescription box;
        box.caption = r.text(b, "caption", at);
        box.condition = r.text(b, "condition", at);
        box.column = r.number(b, "column", at, 1, 20);
        box.row = r.number(b, "row", at, 1, 40);
        box.part = r.number(b, "part", at, 1, 20, false);
        // Leaves before the condition is judged, since after a failed read it may be empty.
        if (r.failed())
            return;
        // A factor's condition is completed by the ticked value: judged with one.
        const QString whole =
            g.kind == GroupDescription::Kind::Factors ? box.condition + QStringLiteral(" 1") : box.condition;
        // For factors the text must be one column name and an equals sign, with nothing after it:
        // "size =" passes this test and is then judged as "size = 1". Without the pattern, a
        // condition such as "size = 2 and rooms =" could pass once completed by the value.
        if (g.kind == GroupDescription::Kind::Factors &&
            !QRegularExpression(QStringLiteral("^\\s*[A-Za-z_][A-Za-z0-9_.]*\\s*=\\s*$"))
                 .match(box.condition)
                 .hasMatch())
            r.fail(at, QStringLiteral("the condition \"%1\" is not a column and \"=\"").arg(box.condition));
        else if (!isPlainCondition(whole, known))
            r.fail(at, QStringLiteral("the condition \"%1\" is not a comparison of the survey's columns with "
                                      "whole numbers")
                           .arg(box.condition));
        g.boxes.push_back(box);
    }
}

// Reads one group: first the keys shared by all kinds, then those of its own kind. A range group
// returns early, having neither boxes nor a control. The tabs and tables of d must already be
// filled.
GroupDescription readGroup(Reader &r, const QJsonValue &v, int index, const SurveyDescription &d)
{
    // Messages name the group by its position until its role is known, and by the role from then
    // on.
    QString where = QStringLiteral("group %1").arg(index + 1);
    const QJsonObject o = r.object(v, where);
    GroupDescription g;
    g.role = r.text(o, "role", where);
    if (r.failed())
        return g;
    where = QStringLiteral("group %1").arg(g.role);
    bool ok = true;
    g.kind = kindOf(r.text(o, "kind", where, false), &ok);
    if (!ok)
        r.fail(where, QStringLiteral("\"kind\" must be \"boxes\", \"factors\" or \"range\""));
    // The highest tab index comes from the list of tabs, so three tabs allow 0 to 2. An empty list
    // has been refused before any group is read.
    g.tab = r.number(o, "tab", where, 0, int(d.tabs.size()) - 1);
    g.ignore = r.text(o, "ignore", where);
    g.setsColumn = r.text(o, "setsColumn", where);
    g.heading = r.text(o, "heading", where);
    if (!r.failed() && !plainName(g.setsColumn))
        r.fail(where, QStringLiteral("the sets column \"%1\" is not a plain name").arg(g.setsColumn));
    if (r.failed())
        return g;
    if (g.kind == GroupDescription::Kind::Range) {
        g.column = r.text(o, "column", where);
        g.ranges = r.texts(o, "ranges", where);
        if (!r.failed() && !d.knowsColumn(g.column))
            r.fail(where, QStringLiteral("\"%1\" is not a column of the survey").arg(g.column));
        if (!r.failed() && g.ranges.isEmpty())
            r.fail(where, QStringLiteral("\"ranges\" is empty"));
        return g;
    }
    g.control = r.text(o, "control", where);
    if (!r.failed() && !plainName(g.control))
        r.fail(where, QStringLiteral("the control \"%1\" is not a plain name").arg(g.control));
    if (g.kind == GroupDescription::Kind::Factors) {
        g.modes = r.texts(o, "modes", where);
        if (!r.failed() && g.modes.size() != 4)
            r.fail(where, QStringLiteral("\"modes\" must hold four captions"));
    }
    if (!r.failed())
        readBoxes(r, o, where, d, g);
    return g;
}

// The column's text read as an aggregate of the survey's fields: a sum of
// sum(table.column) terms, or number * sum(...), or number * sum(...) / sum(...),
// each maybe in one pair of parentheses, then "as" and the alias. False, with
// the reason, for anything else.
bool readAggregate(const QString &text, const QStringList &tables, const QString &defaultTable, bool withAlias,
                   const SurveyDescription &d, ColumnDescription *c, QString *why)
{
    // Works in two steps: the text is cut into tokens, then the tokens are walked with pos. For
    // example "sum(a.x) + sum(a.y) as t" gives eleven tokens, a qualified name such as a.x being
    // one of them. On failure c may be partly filled and must not be used.
    QStringList tokens;
    static const QRegularExpression token(
        QStringLiteral("\\s*([A-Za-z_][A-Za-z0-9_]*(?:\\.[A-Za-z_][A-Za-z0-9_]*)?|[0-9]+(?:\\.[0-9]+)?|[()+/*])"));
    int at = 0;
    while (at < text.size()) {
        // The match is anchored at the current offset; otherwise the search would jump over a
        // character it does not know and accept the text without it.
        const QRegularExpressionMatch m = token.match(text, at, QRegularExpression::NormalMatch,
                                                      QRegularExpression::AnchorAtOffsetMatchOption);
        if (!m.hasMatch()) {
            // Blanks at the end match no token but are harmless; anything else left over is an
            // error.
            if (text.mid(at).trimmed().isEmpty())
                break;
            *why = QStringLiteral("\"%1\" is not a sum of the survey's fields").arg(text.mid(at).trimmed());
            return false;
        }
        tokens << m.captured(1);
        at = int(m.capturedEnd(0));
    }
    int pos = 0;
    // Past the last token this gives an empty text, so the tests below need no bounds check of
    // their own.
    auto peek = [&](int ahead = 0) { return pos + ahead < tokens.size() ? tokens.at(pos + ahead) : QString(); };
    // Moves on only when the next token matches, ignoring case, so "SUM" and "sum" are alike and a
    // failed try leaves the position as it was.
    auto take = [&](const QString &t) {
        if (peek().compare(t, Qt::CaseInsensitive) != 0)
            return false;
        ++pos;
        return true;
    };
    // Reads one sum(field) and returns the field's name as table.column. With a default table T,
    // "sum(x)" yields T.x. The table must be among those of the statement, not merely one of the
    // survey's.
    auto field = [&](QString *out) {
        if (!take(QStringLiteral("sum")) || !take(QStringLiteral("(")))
            return false;
        QString name = peek();
        if (!defaultTable.isEmpty() && !name.contains(QLatin1Char('.')))
            name = defaultTable + QLatin1Char('.') + name;
        const QStringList parts = name.split(QLatin1Char('.'));
        if (parts.size() != 2 || !tables.contains(parts[0], Qt::CaseInsensitive) || !d.knowsColumn(name)) {
            *why = QStringLiteral("\"%1\" is not a field of the statement's tables").arg(name);
            return false;
        }
        ++pos;
        *out = name;
        return take(QStringLiteral(")"));
    };
    // An opening parenthesis here encloses the whole expression, so its partner is looked for
    // after all terms and before the alias, as in "(sum(a.x) + sum(a.y)) as t".
    const bool bracketed = take(QStringLiteral("("));
    bool ok = true;
    // A leading number chooses the scaled form: "1000 * sum(a.x) / sum(a.y)" sets the factor to
    // 1000, the numerator to a.x and the denominator to a.y. The division may be absent, which
    // leaves the denominator empty. Adding further sums is possible in the other form alone.
    if (!peek().isEmpty() && peek().at(0).isDigit()) {
        c->factor = peek().toDouble();
        ++pos;
        QString f;
        ok = take(QStringLiteral("*")) && field(&f);
        c->numerator << f;
        if (ok && take(QStringLiteral("/")))
            ok = field(&c->denominator);
    } else {
        QString f;
        ok = field(&f);
        c->numerator << f;
        while (ok && take(QStringLiteral("+"))) {
            ok = field(&f);
            c->numerator << f;
        }
    }
    if (ok && bracketed)
        ok = take(QStringLiteral(")"));
    // The alias must be the last token. pos is left standing on it, which is why peek() can still
    // fetch it when the alias is stored below.
    if (ok && withAlias)
        ok = take(QStringLiteral("as")) && plainName(peek()) && pos + 1 == tokens.size();
    else if (ok)
        ok = pos == tokens.size();
    if (!ok) {
        // A reason already given by field is more exact and is kept. This needs why to be empty on
        // entry.
        if (why->isEmpty())
            *why = withAlias
                       ? QStringLiteral("the column \"%1\" is not a sum of the survey's fields with an alias").arg(text)
                       : QStringLiteral("\"%1\" is not a sum of the survey's fields").arg(text);
        return false;
    }
    // The text is kept as written because StatementDescription::text puts it into the query
    // unchanged.
    c->text = text;
    c->alias = withAlias ? peek() : QString();
    return true;
}

bool readColumn(const QString &text, const QStringList &tables, const SurveyDescription &d, ColumnDescription *c,
                QString *why)
{
    // No default table is passed, so a statement's columns must name their fields as table.column;
    // a bare name is refused.
    return readAggregate(text, tables, QString(), true, d, c, why);
}

// Reads the chart measures, which all draw on one table. Their expressions carry no alias and may
// use bare column names, completed with that table.
void readDistributions(Reader &r, const QJsonObject &root, SurveyDescription &d)
{
    const QString where = QStringLiteral("\"distributions\"");
    const QJsonObject o = r.object(r.need(root, "distributions", QString()), where);
    if (r.failed())
        return;
    d.distributionTable = r.text(o, "table", where);
    // This lookup wants the table's name in its exact case, unlike the joins of the statements.
    if (!r.failed() && !d.tables.contains(d.distributionTable))
        r.fail(where, QStringLiteral("\"%1\" is not a table of the survey").arg(d.distributionTable));
    const QJsonArray measures = r.list(o, "measures", where);
    for (int i = 0; i < measures.size() && !r.failed(); ++i) {
        const QString at = QStringLiteral("distribution measure %1").arg(i + 1);
        const QJsonObject m = r.object(measures.at(i), at);
        DistributionDescription x;
        x.caption = r.text(m, "caption", at);
        const QString expression = r.text(m, "expression", at);
        const QJsonValue divisor = r.need(m, "divisor", at);
        // Zero and negative divisors are refused here, so code that divides by it needs no test of
        // its own.
        if (!r.failed() && (!divisor.isDouble() || !(divisor.toDouble() > 0)))
            r.fail(at, QStringLiteral("\"divisor\" must be a number above 0"));
        x.divisor = divisor.toDouble();
        QString why;
        if (!r.failed() && !readAggregate(expression, {d.distributionTable}, d.distributionTable, false, d,
                                          &x.measure, &why))
            r.fail(at, why);
        // "sum(x) + sum(y)" reads well as an aggregate but has two numerator fields, and so is
        // refused at this point.
        if (!r.failed() && x.measure.numerator.size() != 1)
            r.fail(at, QStringLiteral("a measure sums one field"));
        d.distributions.push_back(x);
    }
    if (!r.failed() && d.distributions.size() != 8)
        r.fail(where, QStringLiteral("\"measures\" must hold the eight measures of the charts"));
}

// Reads one query: the word Select, a join of two tables, and columns that are sums over those
// tables. The join is taken apart before the columns because their fields are checked against its
// two tables.
StatementDescription readStatement(Reader &r, const QJsonValue &v, int index, const SurveyDescription &d)
{
    QString where = QStringLiteral("statement %1").arg(index + 1);
    const QJsonObject o = r.object(v, where);
    StatementDescription s;
    s.name = r.text(o, "name", where);
    if (!r.failed() && !plainName(s.name))
        r.fail(where, QStringLiteral("the name \"%1\" is not a plain name").arg(s.name));
    if (r.failed())
        return s;
    where = QStringLiteral("statement %1").arg(s.name);
    s.select = r.text(o, "select", where);
    s.from = r.text(o, "from", where);
    const QStringList columns = r.texts(o, "columns", where);
    if (r.failed())
        return s;
    // White space after the word is required because the first column is appended directly to it.
    if (!QRegularExpression(QStringLiteral("^\\s*Select\\s+$"), QRegularExpression::CaseInsensitiveOption)
             .match(s.select)
             .hasMatch())
        r.fail(where, QStringLiteral("\"select\" must be the word Select"));
    // Two tables joined on the household key.
    const QRegularExpressionMatch join =
        QRegularExpression(QStringLiteral("^\\s*FROM\\s+(\\w+)\\s+INNER\\s+JOIN\\s+(\\w+)\\s+ON\\s+(\\w+)\\.(\\w+)\\s*="
                                          "\\s*(\\w+)\\.(\\w+)\\s*$"),
                           QRegularExpression::CaseInsensitiveOption)
            .match(s.from);
    // Stays empty when the join does not match; the test of hasMatch() further down comes first in
    // its condition and keeps tables[0] and tables[1] from being read then.
    QStringList tables;
    if (join.hasMatch())
        tables << join.captured(1) << join.captured(2);
    // Compares the names one by one because a direct lookup in the map would depend on case.
    auto known = [&](const QString &t) {
        for (auto i = d.tables.cbegin(); i != d.tables.cend(); ++i)
            if (i.key().compare(t, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    // The sides must follow the order of the tables: with the key id, "FROM a INNER JOIN b ON a.id
    // = b.id" passes, while "ON b.id = a.id" is refused. A join on any column but the key is
    // refused as well.
    if (!r.failed() &&
        (!join.hasMatch() || !known(tables[0]) || !known(tables[1]) ||
         join.captured(3).compare(tables[0], Qt::CaseInsensitive) != 0 ||
         join.captured(5).compare(tables[1], Qt::CaseInsensitive) != 0 ||
         join.captured(4).compare(d.key, Qt::CaseInsensitive) != 0 ||
         join.captured(6).compare(d.key, Qt::CaseInsensitive) != 0))
        r.fail(where, QStringLiteral("\"from\" must join two of the survey's tables on %1").arg(d.key));
    if (!r.failed() && columns.isEmpty())
        r.fail(where, QStringLiteral("\"columns\" is empty"));
    for (int i = 0; i < columns.size() && !r.failed(); ++i) {
        ColumnDescription c;
        QString why;
        if (!readColumn(columns.at(i), tables, d, &c, &why))
            r.fail(where + QStringLiteral(", column %1").arg(i + 1), why);
        s.columns.push_back(c);
    }
    return s;
}

// Reads one result grid and ties its rows to the columns of a statement, which must already be in
// d. The rows are read before the total, since the total may list only rows that exist.
GridDescription readGrid(Reader &r, const QJsonValue &v, int index, const SurveyDescription &d)
{
    const QString where = QStringLiteral("grid %1").arg(index + 1);
    const QJsonObject o = r.object(v, where);
    GridDescription g;
    g.caption = r.text(o, "caption", where);
    g.headings = r.texts(o, "headings", where);
    if (!r.failed() && g.headings.size() != 4)
        r.fail(where, QStringLiteral("\"headings\" must hold the headings of columns 1 to 4"));
    g.totalLabel = r.text(o, "totalLabel", where);
    g.statement = r.text(o, "statement", where);
    const QJsonValue unit = r.need(o, "unit", where);
    if (!r.failed() && (!unit.isDouble() || !(unit.toDouble() > 0)))
        r.fail(where, QStringLiteral("\"unit\" must be a number above 0"));
    g.unit = unit.toDouble();
    // Statement names are matched in their exact case.
    if (!r.failed() && !d.statement(g.statement))
        r.fail(where, QStringLiteral("there is no statement \"%1\"").arg(g.statement));
    const QJsonArray rows = r.list(o, "rows", where);
    for (int i = 0; i < rows.size() && !r.failed(); ++i) {
        const QString at = where + QStringLiteral(", row entry %1").arg(i + 1);
        const QJsonObject e = r.object(rows.at(i), at);
        GridRowDescription row;
        row.row = r.number(e, "row", at, 1, 6);
        row.label = r.text(e, "label", at);
        row.column = r.text(e, "column", at);
        // Without the key the row keeps the factor it was created with.
        if (e.contains(QLatin1String("factor"))) {
            if (!e.value(QLatin1String("factor")).isDouble())
                r.fail(at, QStringLiteral("\"factor\" must be a number"));
            row.factor = e.value(QLatin1String("factor")).toDouble();
        }
        if (r.failed())
            break;
        // A row needs a column that is a plain sum: one with a denominator, or one such as "1000 *
        // sum(a.x)" with a factor of its own, is refused. The search for a second entry runs
        // before the row is added, so a row does not find itself.
        const ColumnDescription *c = d.column(g.statement, row.column);
        if (!c)
            r.fail(at, QStringLiteral("the statement %1 has no column \"%2\"").arg(g.statement, row.column));
        else if (!c->denominator.isEmpty() || c->factor != 1.0)
            r.fail(at, QStringLiteral("the column \"%1\" is not a plain sum of fields").arg(row.column));
        else if (g.row(row.row))
            r.fail(at, QStringLiteral("a second entry for row %1").arg(row.row));
        g.rows.push_back(row);
    }
    for (const QJsonValue &t : r.list(o, "total", where)) {
        if (r.failed())
            break;
        // toInt() gives 0 for a text or for 2.5, and rows are numbered from 1, so such entries
        // find no row and fail.
        if (!t.isDouble() || !g.row(t.toInt()) || t.toDouble() != double(t.toInt()))
            r.fail(where, QStringLiteral("\"total\" must list rows of the grid"));
        g.total << t.toInt();
    }
    return g;
}

} // namespace

// Finds an entry by its row number, which need not be its position in the list. The pointer leads
// into rows and is void once that list changes; a number without an entry gives null.
const GridRowDescription *GridDescription::row(int r) const
{
    for (const GridRowDescription &x : rows)
        if (x.row == r)
            return &x;
    return nullptr;
}

// The statement's name must match exactly, the alias in any case. An unknown statement and an
// unknown alias both give null.
const ColumnDescription *SurveyDescription::column(const QString &name, const QString &alias) const
{
    const StatementDescription *s = statement(name);
    if (!s)
        return nullptr;
    for (const ColumnDescription &c : s->columns)
        if (c.alias.compare(alias, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// Builds the query by joining the parts as they stand, with commas between the columns; the spaces
// around them have to come from the description's own texts.
QString StatementDescription::text(const QString &clause) const
{
    QStringList texts;
    for (const ColumnDescription &c : columns)
        texts << c.text;
    QString statement = select + texts.join(QStringLiteral(", ")) + from;
    // A clause of ten characters or fewer is left out without a message, and the statement then
    // runs without a condition; eleven characters are enough for it to be added.
    if (clause.size() > 10)
        statement += clause;
    return statement;
}

// The first match wins, which is enough because readDescription refuses a second statement of the
// same name. The pointer is into this object and lives no longer than its list.
const StatementDescription *SurveyDescription::statement(const QString &name) const
{
    for (const StatementDescription &s : statements)
        if (s.name == name)
            return &s;
    return nullptr;
}

const GroupDescription *SurveyDescription::group(const QString &role) const
{
    for (const GroupDescription &g : groups)
        if (g.role == role)
            return &g;
    return nullptr;
}

// Says whether a name points to one column without doubt, ignoring case. A name with a table is
// looked up in that table; a bare name must occur in exactly one.
bool SurveyDescription::knowsColumn(const QString &name) const
{
    const QStringList parts = name.split(QLatin1Char('.'));
    auto has = [](const QStringList &columns, const QString &c) { return columns.contains(c, Qt::CaseInsensitive); };
    if (parts.size() == 2) {
        for (auto t = tables.cbegin(); t != tables.cend(); ++t)
            if (t.key().compare(parts[0], Qt::CaseInsensitive) == 0)
                return has(t.value(), parts[1]);
        return false;
    }
    if (parts.size() != 1)
        return false;
    // Counts the tables that have the bare name. The key is in every table, so with two tables it
    // is found twice and counts as unknown unless written with its table.
    int found = 0;
    for (const QStringList &columns : tables)
        found += has(columns, name) ? 1 : 0;
    return found == 1;
}

// Reads and checks a whole description. The result holds either a description or an error text,
// and a caller has to test which before using it.
DescriptionReading readDescription(const QByteArray &json)
{
    DescriptionReading out;
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        out.error = QStringLiteral("not JSON: %1 at byte %2").arg(parseError.errorString()).arg(parseError.offset);
        return out;
    }
    // The reader writes straight into the result's error, so returning out after a failure already
    // carries the message.
    Reader r(&out.error);
    if (!doc.isObject()) {
        r.fail(QStringLiteral("the description"), QStringLiteral("must be an object"));
        return out;
    }
    const QJsonObject root = doc.object();
    // Filled here and moved into the result at the very end, so a half-read description does not
    // get out.
    SurveyDescription d;
    const QString top;
    d.survey = r.text(root, "survey", top);
    d.key = r.text(root, "key", top);
    const QJsonObject tables = r.object(r.need(root, "tables", top), QStringLiteral("\"tables\""));
    for (auto t = tables.begin(); t != tables.end() && !r.failed(); ++t) {
        const QString where = QStringLiteral("table %1").arg(t.key());
        if (!plainName(t.key()))
            r.fail(where, QStringLiteral("not a plain name"));
        if (!t.value().isArray())
            r.fail(where, QStringLiteral("must be a list of columns"));
        QStringList columns;
        for (const QJsonValue &c : t.value().toArray()) {
            if (!c.isString() || !plainName(c.toString()))
                r.fail(where, QStringLiteral("a column is not a plain name"));
            columns << c.toString();
        }
        d.tables.insert(t.key(), columns);
    }
    // Stops here because the checks that follow all look names up in the tables.
    if (r.failed())
        return out;
    if (d.tables.isEmpty())
        r.fail(top, QStringLiteral("\"tables\" is empty"));
    // Statements join their two tables on this key, so a table without it could not take part.
    for (const QStringList &columns : std::as_const(d.tables))
        if (!r.failed() && !columns.contains(d.key, Qt::CaseInsensitive))
            r.fail(top, QStringLiteral("the key \"%1\" is not a column of every table").arg(d.key));
    d.weight = r.text(root, "weight", top);
    // A bare weight name passes if a single table has it; when several tables do, it must be
    // written with its table.
    if (!r.failed() && !d.knowsColumn(d.weight))
        r.fail(top, QStringLiteral("the weight \"%1\" is not a column of the survey").arg(d.weight));
    const QJsonObject design = r.object(r.need(root, "design", top), QStringLiteral("\"design\""));
    if (!r.failed())
        d.designTable = r.text(design, "table", QStringLiteral("\"design\""));
    // The design table is checked as a name and is not looked up among the survey's tables.
    if (!r.failed() && !plainName(d.designTable))
        r.fail(QStringLiteral("\"design\""), QStringLiteral("the table is not a plain name"));
    d.tabs = r.texts(root, "tabs", top);
    if (!r.failed() && d.tabs.isEmpty())
        r.fail(top, QStringLiteral("\"tabs\" is empty"));
    const QJsonArray groups = r.list(root, "groups", top);
    for (int i = 0; i < groups.size() && !r.failed(); ++i) {
        GroupDescription g = readGroup(r, groups.at(i), i, d);
        // The check for a second role comes before the group is added, or the group would find
        // itself. A second one would be out of reach, as group() returns the first match.
        if (!r.failed() && d.group(g.role))
            r.fail(QStringLiteral("group %1").arg(g.role), QStringLiteral("a second group of that role"));
        d.groups.push_back(std::move(g));
    }
    const QJsonArray statements = r.list(root, "statements", top);
    for (int i = 0; i < statements.size() && !r.failed(); ++i) {
        StatementDescription st = readStatement(r, statements.at(i), i, d);
        if (!r.failed() && d.statement(st.name))
            r.fail(QStringLiteral("statement %1").arg(st.name), QStringLiteral("a second statement of that name"));
        d.statements.push_back(std::move(st));
    }
    // Skipped after a failure because it looks up its table and fields in what was read before.
    if (!r.failed())
        readDistributions(r, root, d);
    if (!r.failed()) {
        const QString where = QStringLiteral("\"words\"");
        const QJsonObject words = r.object(r.need(root, "words", top), where);
        if (!r.failed()) {
            d.words.allHouses = r.text(words, "allHouses", where);
            d.words.definedBefore = r.text(words, "definedBefore", where);
            d.words.definedAfter = r.text(words, "definedAfter", where);
        }
    }
    const QJsonArray grids = r.list(root, "grids", top);
    // Grids come after the statements since their rows refer to statement columns by alias.
    for (int i = 0; i < grids.size() && !r.failed(); ++i)
        d.grids.push_back(readGrid(r, grids.at(i), i, d));
    if (!r.failed() && d.grids.size() != 4)
        r.fail(top, QStringLiteral("\"grids\" must hold the four result grids"));
    // The single exit for errors met since the tables were read; loops above may have left partly
    // filled entries in d, which are dropped here.
    if (r.failed())
        return out;
    out.description = std::move(d);
    return out;
}

// The resource has to be registered before the file is opened. If opening fails the text is empty,
// which readDescription then reports as not being JSON.
QByteArray shippedDescriptionText()
{
    registerDescription();
    QFile file(QStringLiteral(":/surveys/1993.json"));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// The first call reads and checks the description and later calls return the same object, so the
// reference and pointers into it hold until the program ends.
const SurveyDescription &surveyDescription()
{
    static const SurveyDescription shipped = [] {
        DescriptionReading reading = readDescription(shippedDescriptionText());
        // Without a description there is nothing valid to return a reference to, so the reason
        // goes to stderr and the program stops.
        if (!reading.description) {
            std::fprintf(stderr, "The survey description cannot be read: %s\n", qPrintable(reading.error));
            std::abort();
        }
        return std::move(*reading.description);
    }();
    return shipped;
}

} // namespace veska
