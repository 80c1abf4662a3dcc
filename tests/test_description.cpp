// The survey description: the shipped one reads and gives the groups, and a
// description that is damaged or carries anything but plain comparisons in
// its conditions is refused with a reason that names the place.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include "criteria/groups.h"
#include "description/description.h"

using namespace veska;

namespace {

// The shipped description with the value at path ("groups/0/boxes/1/condition")
// replaced, or removed when value is undefined.
QJsonValue replaced(const QJsonValue &at, QStringList path, const QJsonValue &value)
{
    // The end of the path: the value replaces whatever stood here, and the callers above rebuild
    // their containers around it.
    if (path.isEmpty())
        return value;
    // The path is passed by value, so taking its first step shortens only this level's copy.
    const QString key = path.takeFirst();
    if (at.isArray()) {
        QJsonArray a = at.toArray();
        // Array steps count from 0 and must name an entry that exists.
        const int i = key.toInt();
        // Removal happens one level above the target, because a returned value could only replace
        // the entry. Later entries move down by one: without entry 3, a list of four becomes a
        // list of three.
        if (path.isEmpty() && value.isUndefined())
            a.removeAt(i);
        else
            a[i] = replaced(a.at(i), path, value);
        return a;
    }
    // A key that does not exist is added rather than reported. A misspelled path in a row thus
    // leaves the shipped value in place beside a new key.
    QJsonObject o = at.toObject();
    if (path.isEmpty() && value.isUndefined())
        o.remove(key);
    else
        o[key] = replaced(o.value(key), path, value);
    return o;
}

// Parses the shipped text afresh on each call, so a row carries its own change and nothing from
// earlier rows. The path is split at slashes: "groups/0/boxes/1/condition" leads to the second box
// of the first group.
QByteArray changed(const QString &path, const QJsonValue &value)
{
    const QJsonDocument shipped = QJsonDocument::fromJson(shippedDescriptionText());
    return QJsonDocument(replaced(shipped.object(), path.split(QLatin1Char('/')), value).toObject()).toJson();
}

} // namespace

// Feeds readDescription the shipped description, copies of it with one value changed, and text
// that is not a description at all. A refused reading must give no description and an exact
// reason, so the rows fix the wording of the messages as well as the checks behind them. The
// changed copies come from changed(), which rebuilds the JSON around a single path.
class TestDescription : public QObject {
    Q_OBJECT
private slots:
    void shippedReads()
    {
        const DescriptionReading r = readDescription(shippedDescriptionText());
        QVERIFY2(r.description, qPrintable(r.error));
        // Fifteen groups of boxes and the income range, the range third.
        QCOMPARE(int(r.description->groups.size()), GroupCount + 1);
        // The range sits in the same list as the groups of boxes, so positions in the list shift
        // after it and need not match the count of box groups.
        QCOMPARE(r.description->groups.at(2).kind, GroupDescription::Kind::Range);
        QCOMPARE(criteriaColumns().at(2), QStringLiteral("income"));
        // The third box opens the second part of the group, the split that decides between OR and
        // AND in the description of a set.
        QCOMPARE(group(EnergyAssistance).boxes.at(2).part, 2);
    }

    void refused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("error");
        // Undefined asks replaced() to take the key out. It differs from a default QJsonValue,
        // which is null and stays in the document.
        const QJsonValue removed(QJsonValue::Undefined);
        // Paths count from 0 and messages from 1, so boxes/1 in the path is box 2 in the text.
        const QString notPlain = QStringLiteral(
            "group HouseType, box 2: the condition \"%1\" is not a comparison of the survey's columns with whole numbers");
        // SQL other than comparisons, in every form that could reach a statement.
        for (const char *condition :
             {"bldchar.TypeHUQ= 3; DELETE FROM sets", "bldchar.TypeHUQ= 3 -- rest", "bldchar.TypeHUQ in (select 1)",
              "abs(bldchar.TypeHUQ) = 3", "bldchar.TypeHUQ = '3'", "bldchar.TypeHUQ= 3 OR 1 = 1",
              "bldchar.TypeHUQ = bldchar.yearmade", "bldchar.TypeHUQ= 3)", "bldchar.TypeHUQ LIKE 3", ""})
            QTest::addRow("condition %s", condition)
                << "groups/0/boxes/1/condition" << QJsonValue(QLatin1String(condition))
                << notPlain.arg(QLatin1String(condition));
        // The form is right, a column compared with a whole number. Only the look-up of the name
        // can refuse it.
        QTest::newRow("unknown column") << "groups/0/boxes/1/condition" << QJsonValue("bldchar.nosuch = 3")
                                        << notPlain.arg(QStringLiteral("bldchar.nosuch = 3"));
        // The column name is known but not under this table, so table and column have to be
        // checked together.
        QTest::newRow("unknown table") << "groups/0/boxes/1/condition" << QJsonValue("repwts.TypeHUQ = 3")
                                       << notPlain.arg(QStringLiteral("repwts.TypeHUQ = 3"));
        // A factor's condition stops at the equals sign. A complete comparison, acceptable for an
        // ordinary box, is refused here.
        QTest::newRow("factor with a value") << "groups/12/boxes/0/condition" << QJsonValue("baseins = 1 OR 1 =")
                                             << "group Conservation, box 1: the condition \"baseins = 1 OR 1 =\" is "
                                                "not a column and \"=\"";
        // The column of a range is held to the survey's columns just as conditions are, so text
        // after a valid-looking name is refused.
        QTest::newRow("range column") << "groups/2/column" << QJsonValue("bldchar.moneypy; x")
                                      << "group Income: \"bldchar.moneypy; x\" is not a column of the survey";
        QTest::newRow("weight") << "weight" << QJsonValue("energy.weight")
                                << "the weight \"energy.weight\" is not a column of the survey";
        // The list of columns is itself part of the description, so its names need a check of
        // their own.
        QTest::newRow("column name") << "tables/bldchar/3" << QJsonValue("zone)") << "table bldchar: a column is not a plain name";
        QTest::newRow("control name") << "groups/0/control" << QJsonValue("Build ing")
                                      << "group HouseType: the control \"Build ing\" is not a plain name";
        // The statements' columns are sums of fields with an alias, nothing else.
        const QString column = QStringLiteral("statement mfusesql, column 2: ");
        // The sum and its alias are read first, and the message quotes only what is left over,
        // from the semicolon on.
        QTest::newRow("statement SQL") << "statements/0/columns/1" << QJsonValue("sum(energy.n) as x; DROP TABLE sets")
                                       << column + "\"; DROP TABLE sets\" is not a sum of the survey's fields";
        // Nothing at the start reads as a sum, so the message quotes the whole column instead of a
        // remainder.
        QTest::newRow("statement subquery")
            << "statements/0/columns/1" << QJsonValue("(select max(n) from energy) as x")
            << column + "the column \"(select max(n) from energy) as x\" is not a sum of the survey's fields with an alias";
        // The sum and the alias are well formed, so the message can name the one field that is not
        // found.
        QTest::newRow("statement field") << "statements/0/columns/1" << QJsonValue("sum(energy.nosuch) as x")
                                         << column + "\"energy.nosuch\" is not a field of the statement's tables";
        // Fields are looked up in the tables of the statement itself, and a field from elsewhere
        // gets the same message as one that does not exist.
        QTest::newRow("statement table") << "statements/0/columns/1" << QJsonValue("sum(expenses.DollarEL) as x")
                                         << column + "\"expenses.DollarEL\" is not a field of the statement's tables";
        // A bare quotient of two sums does not count as a sum with an alias. It is refused as a
        // whole although both fields may be used.
        QTest::newRow("ratio without factor")
            << "statements/0/columns/1" << QJsonValue("sum(energy.n) / sum(energy.nweight) as x")
            << column + "the column \"sum(energy.n) / sum(energy.nweight) as x\" is not a sum of the survey's fields "
                        "with an alias";
        // A list of tables separated by a comma has no join condition, and a join on HHID is the
        // only form accepted.
        QTest::newRow("statement from") << "statements/1/from" << QJsonValue(" FROM bldchar, sets ")
                                        << "statement mfcostsql: \"from\" must join two of the survey's tables on HHID";
        // Grid rows refer to statement columns by alias, so renaming an alias in a statement also
        // breaks the grids that show it.
        QTest::newRow("grid column") << "grids/2/rows/0/column" << QJsonValue("heatingx")
                                     << "grid 3, row entry 1: the statement euusesql has no column \"heatingx\"";
        // The alias exists in the statement, unlike the one in the row before, but it stands for a
        // quotient, and this row entry needs a plain sum.
        QTest::newRow("grid ratio") << "grids/0/rows/1/column" << QJsonValue("avgmpy")
                                    << "grid 1, row entry 2: the column \"avgmpy\" is not a plain sum of fields";
        // Taking out the fourth heading leaves the list too short for columns 1 to 4.
        QTest::newRow("grid headings") << "grids/0/headings/3" << removed
                                       << "grid 1: \"headings\" must hold the headings of columns 1 to 4";
        // A value of another type is refused, not turned into the text "true".
        QTest::newRow("grid label") << "grids/3/rows/2/label" << QJsonValue(true)
                                    << "grid 4, row entry 3: \"label\" must be a text";
        QTest::newRow("grid total") << "grids/1/total/0" << QJsonValue(1)
                                    << "grid 2: \"total\" must list rows of the grid";
        // Missing keys and wrong types.
        QTest::newRow("no ignore") << "groups/0/ignore" << removed << "group HouseType: the key \"ignore\" is missing";
        // The reason names the group by its role, WindowType, although the path reaches it by
        // position 3, because the range takes position 2.
        QTest::newRow("no boxes") << "groups/3/boxes" << removed << "group WindowType: the key \"boxes\" is missing";
        QTest::newRow("no caption") << "groups/1/boxes/4/caption" << removed
                                    << "group YearBuilt, box 5: the key \"caption\" is missing";
        // The key is present with a null value, so the complaint is about its type and not about a
        // missing key.
        QTest::newRow("ignore null") << "groups/0/ignore" << QJsonValue() << "group HouseType: \"ignore\" must be a text";
        QTest::newRow("no words") << "words" << removed << "the key \"words\" is missing";
        QTest::newRow("words heading") << "words/definedAfter" << QJsonValue(2) << "\"words\": \"definedAfter\" must be a text";
        QTest::newRow("no groups") << "groups" << removed << "the key \"groups\" is missing";
        // Digits in a text are not converted, even where the number would be in range.
        QTest::newRow("tab as text") << "groups/0/tab" << QJsonValue("0")
                                     << "group HouseType: \"tab\" must be a whole number from 0 to 7";
        // The first value past the upper limit of 7.
        QTest::newRow("tab out of range") << "groups/0/tab" << QJsonValue(8)
                                          << "group HouseType: \"tab\" must be a whole number from 0 to 7";
        // 1.5 lies between 1 and 40, so only the check for a whole number can refuse it.
        QTest::newRow("row as fraction") << "groups/0/boxes/0/row" << QJsonValue(1.5)
                                         << "group HouseType, box 1: \"row\" must be a whole number from 1 to 40";
        QTest::newRow("caption as number") << "groups/0/boxes/0/caption" << QJsonValue(3)
                                           << "group HouseType, box 1: \"caption\" must be a text";
        // An empty object is not taken for an empty list.
        QTest::newRow("boxes as object") << "groups/0/boxes" << QJsonValue(QJsonObject())
                                         << "group HouseType: \"boxes\" must be a list";
        QTest::newRow("kind") << "groups/0/kind" << QJsonValue("sql")
                              << "group HouseType: \"kind\" must be \"boxes\", \"factors\" or \"range\"";
        // The four captions match the four ways of combining conservation factors, so a list of
        // three cannot be used.
        QTest::newRow("three modes") << "groups/12/modes/3" << removed
                                     << "group Conservation: \"modes\" must hold four captions";
        // The second group is given the role of the first. The message names the group by its new
        // role, hence HouseType and not YearBuilt.
        QTest::newRow("second role") << "groups/1/role" << QJsonValue("HouseType")
                                     << "group HouseType: a second group of that role";
    }

    void refused()
    {
        QFETCH(QString, path);
        QFETCH(QJsonValue, value);
        QFETCH(QString, error);
        // Each row makes exactly one change to a description that otherwise reads, so the error
        // can come only from that change.
        const DescriptionReading r = readDescription(changed(path, value));
        QVERIFY(!r.description);
        QCOMPARE(r.error, error);
    }

    void notJson()
    {
        // Text that breaks off in the middle of an object. Only the start of the message is
        // compared, since the rest is the JSON parser's own wording.
        const DescriptionReading r = readDescription("{\"survey\": ");
        QVERIFY(!r.description);
        QVERIFY2(r.error.startsWith(QStringLiteral("not JSON: ")), qPrintable(r.error));
        // Valid JSON with a list at the top gets a different reason from text that does not parse.
        QCOMPARE(readDescription("[1]").error, QStringLiteral("the description: must be an object"));
    }
};

// Reading the description needs no application object.
QTEST_APPLESS_MAIN(TestDescription)
#include "test_description.moc"
