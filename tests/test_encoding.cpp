// Criteria values of the sets table: writing them from a criteria snapshot
// and reading them back, damaged values included.
#include <QtTest>

#include "sets/encoding.h"
#include "sets/setstable.h"
#include "support/criteria.h"
#include "support/vt.h"

using namespace veska;

namespace {

// The state of the part of the criteria a column restores, as a short text:
// ticked boxes ("1 10"), income ("ignore" or "lo hi"), conservation ("m3 1").
QString describe(const Criteria &c, const QString &column)
{
    // The column name decides which part of the criteria is read. A name that is no criteria
    // column gives "none", which decode() takes as the sign that decodeCriterion must return
    // false.
    const CriterionColumn t = criterionColumn(column);
    QStringList out;
    switch (t.kind) {
    case CriterionColumn::None:
        return QStringLiteral("none");
    case CriterionColumn::Income:
        // Plain "ignore" needs the flag set and both ends negative. If a decode set the flag but
        // left old ends of 4 and 9, the text would be "4 9 ignore" and the comparison would fail.
        return c.incomeIgnored && c.lo < 0 && c.hi < 0 ? QStringLiteral("ignore")
                                                       : QStringLiteral("%1 %2%3").arg(c.lo).arg(c.hi).arg(
                                                             c.incomeIgnored ? QStringLiteral(" ignore") : QString());
    case CriterionColumn::ConservationBoxes:
        // The m keeps the mode apart from the box numbers, which the loop below appends: mode 3
        // with box 1 reads "m3 1".
        out << QStringLiteral("m%1").arg(c.mode);
        break;
    case CriterionColumn::Boxes:
        break;
    }
    // The upper bound is inclusive because index 0 is the group's ignore box and the real boxes
    // start at 1.
    for (int i = 0; i <= c.count(t.group); ++i)
        if (c.ticked(t.group, i))
            out << QString::number(i);
    return out.join(QLatin1Char(' '));
}

} // namespace

// Writing and reading are first checked separately against literal texts, then against each other
// in roundTrip(), so an error made alike in both directions still shows in the literal rows.
class TestEncoding : public QObject {
    Q_OBJECT
private slots:
    void columnsInStoredOrder()
    {
        QCOMPARE(criteriaColumns().size(), 16);
        const QStringList all = encodeCriteria(Criteria::allHouses());
        // An ignored group is written as "0" in each column, whether it holds boxes, the income
        // range or conservation.
        QCOMPARE(all, QStringList(16, QStringLiteral("0")));
        // Each group lands in its own column, income third and conservation thirteenth.
        for (int k = 0; k < 16; ++k) {
            const QString column = criteriaColumns().at(k);
            Criteria c = Criteria::allHouses();
            QStringList errors;
            // The value " 1, 2" is valid in each kind of column: boxes 1 and 2, income from 1 to
            // 2, or conservation mode 1 with box 2. The decode must also clear the ignore state,
            // or the column would be written back as "0".
            QVERIFY(decodeCriterion(c, QStringLiteral(" 1, 2"), column, &errors));
            QVERIFY2(errors.isEmpty(), qPrintable(errors.join('|')));
            const QStringList values = encodeCriteria(c);
            for (int j = 0; j < 16; ++j)
                QCOMPARE(values.at(j), j == k ? QStringLiteral(" 1, 2") : QStringLiteral("0"));
        }
    }

    // The fifty columns in their binding order, in the table the store
    // creates and in the shipped local database with its "All Houses" row.
    void tableLayout()
    {
        // The comparison is case sensitive, so mixed spellings such as "Building" and "theregion"
        // count. Index 0 is the name, 1 to 33 are the figures and 34 to 49 the criteria.
        const QStringList expected = {
            "setname", "nblds",    "nsurvey",   "occs",  "avgmpy",  "sqft",    "totpel",  "totel",    "totng",
            "totfo",   "totker",   "totlp",     "total", "blankx",  "totelx",  "totngx",  "totfox",   "totkerx",
            "totlpx",  "totalx",   "heat",      "cool",  "water",   "appl",    "refrig",  "dish",     "totend",
            "heatx",   "coolx",    "waterx",    "applx", "refrigx", "dishx",   "totendx", "Building", "theyr",
            "income",  "windows",  "theregion", "Size",  "Wall",    "heating", "ac",      "hotwater", "cooking",
            "owner",   "conserve", "equip",     "zone",  "liheap"};
        QCOMPARE(setsColumns(), expected);
        // Position k of the encoded list belongs to table column firstCriteriaColumn + k:
        // "conserve" is position 12 among the criteria and index 46 in the table.
        QCOMPARE(setsColumns().mid(firstCriteriaColumn), criteriaColumns());

        vt::ProgramDir dir(false, true);
        QString error;
        auto db = Database::open(dir.file(localFile), Database::Mode::ReadOnly, &error);
        QVERIFY2(db, qPrintable(error));
        QCOMPARE(db->columns(QStringLiteral("sets"), &error), expected);
        auto rs = db->snapshot(QStringLiteral("SELECT * FROM sets"), &error);
        QVERIFY2(rs, qPrintable(error));
        QCOMPARE(rs->recordCount(), 1);
        rs->moveFirst();
        QCOMPARE(rs->field(0).toString(), allHousesName);
        // Of the figure columns only blankx may be null in the shipped row; a null in another one,
        // or a value in blankx, fails here.
        for (int c = 1; c < firstCriteriaColumn; ++c)
            QCOMPARE(rs->field(c).isNull(), expected.at(c) == QLatin1String("blankx"));
        for (int c = firstCriteriaColumn; c < setsColumnCount; ++c)
            QCOMPARE(rs->field(c).toString(), QStringLiteral("0"));
    }

    void encode_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("expected");
        // The encoded list is kept in encoded() under the row's name, and encode() finds it there
        // by its data tag. Row names must therefore stay unique: a second row of the same name
        // would overwrite the values of the first.
        auto row = [](const char *name, const Criteria &c, int k, const char *v) {
            QTest::newRow(name) << k << QString::fromLatin1(v);
            encoded()[QString::fromLatin1(name)] = encodeCriteria(c);
        };
        // Each index is written with a space before it and commas between, so even a single box
        // gives two characters, " 2". The bare "0" of an ignored group is the one-character form,
        // which the decode treats separately.
        row("detached and mobile home", vt::ticked({{HouseType, {1, 3}}}), 0, " 1, 3");
        row("house type ignored", Criteria::allHouses(), 0, "0");
        row("attached only", vt::ticked({{HouseType, {2}}}), 0, " 2");
        row("ignore wins over ticks", vt::ticked({{HouseType, {0, 2}}}), 0, "0");
        // No tick at all is a different state from an ignored group: it gives empty text, not "0".
        row("nothing ticked", vt::ticked({{HouseType, {}}}), 0, "");
        row("two-digit index", vt::ticked({{YearBuilt, {1, 3, 12}}}), 1, " 1, 3, 12");
        row("size box 10", vt::ticked({{HouseSize, {10}}}), 5, " 10");
        {
            Criteria c = vt::ticked({{WallMaterial, {1}}});
            c.boxes[WallMaterial][3] = 2; // a greyed box counts as ticked
            row("greyed box", c, 6, " 1, 3");
        }
        {
            Criteria c = Criteria::allHouses();
            c.incomeIgnored = false;
            c.lo = 0;
            c.hi = 24;
            // For income, 0 is an ordinary low end and not an ignore box; ignoring is the separate
            // flag. The value " 0, 24" is thus a full range although it begins with zero.
            row("income first to last", c, 2, " 0, 24");
            c.lo = 3;
            c.hi = 17;
            row("income 3 to 17", c, 2, " 3, 17");
            // A minus sign stands where a positive number has its space, so two unset ends give
            // "-1,-1" and a low end of 5 alone gives " 5,-1".
            c.lo = c.hi = -1;
            row("income without selection", c, 2, "-1,-1");
            c.lo = 5;
            row("income low end only", c, 2, " 5,-1");
            c.incomeIgnored = true;
            row("income ignored despite ranges", c, 2, "0");
        }
        {
            Criteria c = vt::ticked({{Conservation, {2, 5}}});
            // The mode is written before the boxes: the leading 1 in " 1, 2, 5" is the mode, and
            // only 2 and 5 are boxes.
            c.mode = 1;
            row("conservation any of 2 and 5", c, 12, " 1, 2, 5");
            c = vt::ticked({{Conservation, {}}});
            c.mode = 3;
            row("conservation mode without boxes", c, 12, " 3");
            c = vt::ticked({{Conservation, {0, 4}}});
            // With box 0 ticked the value is "0", so both mode 2 and the tick on box 4 are lost in
            // the text.
            c.mode = 2;
            row("conservation ignored", c, 12, "0");
        }
    }
    void encode()
    {
        QFETCH(int, position);
        QFETCH(QString, expected);
        // A tag without an entry gives an empty list, which the size check stops before at() could
        // read past its end.
        const QStringList values = encoded().value(QString::fromLatin1(QTest::currentDataTag()));
        QCOMPARE(values.size(), 16);
        QCOMPARE(values.at(position), expected);
        QVERIFY(!values.at(position).isNull()); // an empty value is stored as text, not as null
    }

    void decode_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("errors");
        // The last argument is the number of error texts expected. The state is written as
        // describe() gives it, with "none" for a column the decode must refuse.
        auto row = [](const char *name, const char *column, const QString &value, const char *state, int errors) {
            QTest::newRow(name) << QString::fromLatin1(column) << value << QString::fromLatin1(state) << errors;
        };
        row("size ten alone", "Size", " 10", "10", 0);
        row("size one and ten", "Size", " 1, 10", "1 10", 0);
        row("size ignored", "Size", "0", "0", 0);
        row("one character ticks that box", "Building", "3", "3", 0);
        row("pieces with ignore", "Building", " 0, 2", "0 2", 0);
        // Null and empty values both untick the whole group, ignore box included, and neither
        // counts as an error.
        row("null value", "Building", QString(), "", 0);
        row("empty value", "Building", QString::fromLatin1(""), "", 0);
        row("not a number", "Building", "abc", "", 1);
        row("one bad character", "Building", "x", "", 1);
        row("one character out of range", "Building", "7", "", 1);
        row("index out of range", "Building", " 99", "", 1);
        row("negative index", "Building", "-5", "", 1);
        row("minus one is no box", "Building", "-1", "", 1);
        row("bad piece skipped, others applied", "theyr", " 1, x, 14", "1 14", 1);
        // Splitting " 1,, 2," leaves two empty pieces, each an error, while a wholly empty value
        // has none. The good pieces 1 and 2 are still ticked.
        row("empty pieces", "theyr", " 1,, 2,", "1 2", 2);
        row("fraction", "theyr", " 1.5, 2", "2", 1);
        row("huge number", "theyr", " 99999999999999999999999", "", 1);
        row("exponent", "theyr", " 1e300", "", 1);
        row("very long valid", "theyr", QString(" 1,").repeated(100000) + " 14", "1 14", 0);
        row("very long garbage", "theyr", QString("z").repeated(100000), "", 1);
        // Reporting stops at one text more than criteriaErrorLimit, but decoding goes on: the
        // valid 2 after 500 bad pieces is still ticked.
        row("many bad pieces", "theyr", QString(" 99,").repeated(500) + " 2", "2", criteriaErrorLimit + 1);
        row("last box of equip", "equip", " 9", "9", 0);

        row("income ignored", "income", "0", "ignore", 0);
        // One character means ignored for income whatever it is, whereas in a box column "3" ticks
        // box 3.
        row("income any one character", "income", "7", "ignore", 0);
        row("income range", "income", " 3, 17", "3 17", 0);
        row("income first to last", "income", " 0, 24", "0 24", 0);
        row("income without selection", "income", "-1,-1", "-1 -1", 0);
        // A bad end becomes -1 and the good end is kept, so " 3, 200" leaves 3 and -1 with one
        // error.
        row("income high end out of range", "income", " 3, 200", "3 -1", 1);
        row("income low end negative", "income", "-5, 2", "-1 2", 1);
        row("income not a number", "income", "abc", "-1 -1", 1);
        row("income empty", "income", QString::fromLatin1(""), "-1 -1", 0);
        row("income null", "income", QString(), "-1 -1", 0);
        row("income three pieces", "income", " 1, 2, 3", "1 -1", 1);

        row("conservation one character", "conserve", "5", "m0 0", 0);
        row("conservation ignored", "conserve", "0", "m0 0", 0);
        row("conservation fourth mode box 1", "conserve", " 3, 1", "m3 1", 0);
        row("conservation any of 2 and 5", "conserve", " 1, 2, 5", "m1 2 5", 0);
        row("conservation mode only", "conserve", " 2", "m2", 0);
        // Modes run from 0 to 3. A bad mode falls back to 0 with one error, and the boxes after it
        // are still read.
        row("conservation mode out of range", "conserve", " 4, 1", "m0 1", 1);
        row("conservation box out of range", "conserve", " 1, 11", "m1", 1);
        row("conservation mode not a number", "conserve", "ab, 3", "m0 3", 1);
        // A null value leaves mode 0 with no box ticked, so the state is "m0" and not the "m0 0"
        // of an ignored group.
        row("conservation null", "conserve", QString(), "m0", 0);

        // Names must match exactly, and "setname" is refused although the table has it, since it
        // is no criteria column.
        row("column name case matters", "building", " 1", "none", 0);
        row("control name is not the column", "theRegion", " 1", "none", 0);
        row("unknown column", "setname", " 1", "none", 0);
    }
    void decode()
    {
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, state);
        QFETCH(int, errors);
        // Start from a state that the decode must replace entirely.
        Criteria c = vt::ticked({{HouseType, {1, 2, 3, 4, 5}},
                                 {YearBuilt, {1, 2, 3}},
                                 {HouseSize, {1, 2}},
                                 {Conservation, {1, 3}},
                                 {HeatingEquipment, {1}}});
        // A decoded range must clear this flag, or describe() appends " ignore". The ends 4 and 9
        // appear in no expected income state, so a leftover would show.
        c.incomeIgnored = true;
        c.lo = 4;
        c.hi = 9;
        c.mode = 2;
        const QStringList before = encodeCriteria(c);
        QStringList found;
        const bool known = decodeCriterion(c, value, column, &found);
        QCOMPARE(known, state != QLatin1String("none"));
        if (known)
            QCOMPARE(describe(c, column), state);
        QCOMPARE(found.size(), errors);
        for (const QString &e : found) {
            // The length bound matters for the row with 100000 garbage characters: the error may
            // quote only part of such a value.
            QVERIFY(e.contains(column));
            QVERIFY(e.size() < 200);
        }
        // The other groups are left as they were.
        const QStringList after = encodeCriteria(c);
        // For an unknown column no name is skipped, so the whole set of sixteen values must be
        // unchanged.
        for (int k = 0; k < 16; ++k)
            if (criteriaColumns().at(k) != column)
                QCOMPARE(after.at(k), before.at(k));
    }

    void errorTexts()
    {
        Criteria c = Criteria::allHouses();
        QStringList errors;
        // The texts follow the order of the pieces, and the quoted piece keeps its leading space.
        decodeCriterion(c, QStringLiteral(" 1, abc, 99"), QStringLiteral("Building"), &errors);
        QCOMPARE(errors, QStringList({QStringLiteral("\" abc\" in Building is not a number"),
                                      QStringLiteral("Building has no box 99")}));
        errors.clear();
        decodeCriterion(c, QStringLiteral(" 9, 1"), QStringLiteral("conserve"), &errors);
        QCOMPARE(errors, QStringList({QStringLiteral("conserve has no mode 9")}));
        // Without a list for the texts the decode still skips the bad piece.
        QVERIFY(decodeCriterion(c, QStringLiteral(" 2, 99"), QStringLiteral("Building"), nullptr));
        // Box 1, ticked by the first decode above, is gone: a decode replaces the ticks of its
        // group and does not add to them.
        QCOMPARE(describe(c, QStringLiteral("Building")), QStringLiteral("2"));
    }

    void roundTrip()
    {
        QList<Criteria> cases;
        cases << Criteria::allHouses();
        Criteria c = vt::ticked({{HouseType, {1, 3}},
                                 {YearBuilt, {2, 12, 14}},
                                 {HouseSize, {10}},
                                 {HeatingFuel, {1, 9}},
                                 {Conservation, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
                                 {ClimateZone, {5}},
                                 {EnergyAssistance, {}}});
        c.incomeIgnored = false;
        c.lo = 0;
        c.hi = 24;
        c.mode = 3;
        cases << c;
        // With only the low end unset, the two ends must survive independently of each other.
        c.lo = -1;
        cases << c;
        for (const Criteria &original : cases) {
            const QStringList values = encodeCriteria(original);
            Criteria back = Criteria::allHouses();
            for (int k = 0; k < 16; ++k) {
                QStringList errors;
                QVERIFY(decodeCriterion(back, values.at(k), criteriaColumns().at(k), &errors));
                QVERIFY2(errors.isEmpty(), qPrintable(errors.join('|')));
            }
            QCOMPARE(encodeCriteria(back), values);
            // The encoded texts alone would hide what they leave out, such as income ends left
            // under the ignore flag; describe() compares the state itself.
            for (int k = 0; k < 16; ++k)
                QCOMPARE(describe(back, criteriaColumns().at(k)), describe(original, criteriaColumns().at(k)));
        }
    }

private:
    // The table is returned by reference so that encode_data() can fill it before the rows of
    // encode() run and read it.
    static QHash<QString, QStringList> &encoded()
    {
        static QHash<QString, QStringList> table;
        return table;
    }
};

QTEST_GUILESS_MAIN(TestEncoding)
#include "test_encoding.moc"
