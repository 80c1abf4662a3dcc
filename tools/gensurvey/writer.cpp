// Writing the survey database: tables bldchar, energy, expenses and repwts, one
// row per household keyed by HHID, every other column REAL, and the one-row
// table vardesign naming the replicate design. Written into path.tmp in one
// transaction and renamed over path at the end.
#include "stages.h"

#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

namespace gensurvey {

namespace {

const std::vector<std::string> kBldcharColumns = {
    "NWEIGHT",  "regionc",  "zone",      "TypeHUQ",  "yearmade", "sqft",     "homearea", "kownrent", "nhsldmem",
    "famsize",  "moneypy",  "wtdmpy",    "windowgl", "walltype", "fuelheat", "equipm",   "fuelcool", "fuelh20",
    "fuelfood", "liheap",   "gotliheap", "baseins",  "ducts",    "hinattic", "pipeins",  "wallins",  "waterins",
    "ugrundhp", "uwaterhp", "ulowe",     "maintht",  "mfbtu5",   "DOLLARMF"};

const std::vector<std::string> kEnergyColumns = {
    "nweight",  "n",        "BTUEL",    "BTUNG",    "BTUFO",    "BTUKER",   "BTULP",    "BTUELSPH", "BTUNGSPH",
    "BTULPSPH", "BTUfoSPH", "BTUkrSPH", "BTUELCOL", "BTUNGCOL", "BTUELwht", "BTUNGwht", "BTUfowht", "BTUkrwht",
    "BTUELapl", "BTUNGapl", "BTULPapl", "BTUfoapl", "BTUkrapl", "BTUELrfg", "BTUELdwh"};

const std::vector<std::string> kExpensesColumns = {
    "DollarEL", "DollarNG", "DollarFO", "DollarKR", "DollarLP", "DOLELSPH", "DOLNGSPH", "DOLLPSPH",
    "DOLfoSPH", "DOLkrSPH", "DOLELCOL", "DOLNGCOL", "DOLELwth", "DOLNGwth", "DOLfowth", "DOLkrwth",
    "DOLELapl", "DOLNGapl", "DOLLPapl", "DOLfoapl", "DOLkrapl", "DOLELrfg", "DOLELdwh"};

std::vector<std::string> repwtsColumns()
{
    std::vector<std::string> cols;
    for (int r = 1; r <= 96; ++r)
        cols.push_back("rf" + std::to_string(r));
    return cols;
}

// The variance design: which table holds the replicates, how its columns are
// named (prefix and replicate number, or a comma-separated list), the method
// (FAY, BRR or JK1), Fay's coefficient, the number of replicates, and whether
// the columns hold factors (replicate weight over NWEIGHT) or weights.
const char *const kDesignCreate =
    "CREATE TABLE vardesign (reptable TEXT NOT NULL, prefix TEXT, columns TEXT, method TEXT NOT NULL, "
    "fay REAL, replicates INTEGER NOT NULL, kind TEXT NOT NULL)";
const char *const kDesignRow = "INSERT INTO vardesign VALUES ('repwts', 'rf', NULL, 'FAY', 0.5, 96, 'factor')";

std::string createSql(const std::string &table, const std::vector<std::string> &cols)
{
    std::string sql = "CREATE TABLE " + table + " (HHID INTEGER PRIMARY KEY";
    for (const std::string &c : cols)
        sql += ", " + c + " REAL";
    return sql + ")";
}

std::string insertSql(const std::string &table, const std::vector<std::string> &cols)
{
    std::string sql = "INSERT INTO " + table + " (HHID";
    for (const std::string &c : cols)
        sql += ", " + c;
    sql += ") VALUES (?";
    for (size_t i = 0; i < cols.size(); ++i)
        sql += ", ?";
    return sql + ")";
}

class Writer {
public:
    explicit Writer(std::string &error) : error_(error) { }
    ~Writer()
    {
        for (sqlite3_stmt *st : statements_)
            sqlite3_finalize(st);
        if (db_)
            sqlite3_close(db_);
    }

    bool open(const std::string &file)
    {
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK)
            return fail("cannot create " + file);
        return true;
    }

    bool exec(const std::string &sql)
    {
        char *msg = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &msg) != SQLITE_OK) {
            const std::string m = msg ? msg : "unknown error";
            sqlite3_free(msg);
            return fail(m + " in: " + sql);
        }
        return true;
    }

    sqlite3_stmt *prepare(const std::string &sql)
    {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            fail(std::string(sqlite3_errmsg(db_)) + " in: " + sql);
            return nullptr;
        }
        statements_.push_back(st);
        return st;
    }

    // Binds the key and the values in order, runs the statement and resets it.
    bool insert(sqlite3_stmt *st, int64_t key, const double *values, int count)
    {
        sqlite3_bind_int64(st, 1, key);
        for (int i = 0; i < count; ++i)
            sqlite3_bind_double(st, i + 2, values[i]);
        if (sqlite3_step(st) != SQLITE_DONE)
            return fail(sqlite3_errmsg(db_));
        sqlite3_reset(st);
        return true;
    }

    bool close()
    {
        for (sqlite3_stmt *st : statements_)
            sqlite3_finalize(st);
        statements_.clear();
        const int rc = sqlite3_close(db_);
        db_ = nullptr;
        return rc == SQLITE_OK || fail("cannot close the database");
    }

private:
    bool fail(const std::string &message)
    {
        if (error_.empty())
            error_ = message;
        return false;
    }

    std::string &error_;
    sqlite3 *db_ = nullptr;
    std::vector<sqlite3_stmt *> statements_;
};

// The fuel and end-use columns of one household's energy or expenses row, in
// the tables' order, from v[k] on; the position after the last.
int putUses(double *v, int k, const double (&fuel)[NFUEL], const double (&use)[NCELL])
{
    for (Fuel x : {EL, NG, FO, KR, LP})
        v[k++] = fuel[x];
    for (Cell c : {EL_SPH, NG_SPH, LP_SPH, FO_SPH, KR_SPH, EL_COL, NG_COL, EL_WHT, NG_WHT, FO_WHT, KR_WHT})
        v[k++] = use[c];
    v[k++] = use[EL_APL] + use[EL_DWH];
    for (Cell c : {NG_APL, LP_APL, FO_APL, KR_APL, EL_RFG, EL_DWH})
        v[k++] = use[c];
    return k;
}

bool writeAll(const Survey &s, Writer &w)
{
    const std::vector<std::string> rfCols = repwtsColumns();
    if (!w.exec("PRAGMA page_size = 4096") || !w.exec("PRAGMA journal_mode = OFF") ||
        !w.exec("PRAGMA synchronous = OFF") || !w.exec("PRAGMA cache_size = -65536") ||
        !w.exec(createSql("bldchar", kBldcharColumns)) || !w.exec(createSql("energy", kEnergyColumns)) ||
        !w.exec(createSql("expenses", kExpensesColumns)) || !w.exec(createSql("repwts", rfCols)) ||
        !w.exec(kDesignCreate) || !w.exec("BEGIN") || !w.exec(kDesignRow))
        return false;
    sqlite3_stmt *bld = w.prepare(insertSql("bldchar", kBldcharColumns));
    sqlite3_stmt *eng = w.prepare(insertSql("energy", kEnergyColumns));
    sqlite3_stmt *exp = w.prepare(insertSql("expenses", kExpensesColumns));
    sqlite3_stmt *rep = w.prepare(insertSql("repwts", rfCols));
    if (!bld || !eng || !exp || !rep)
        return false;

    // Table after table, so that each table's pages lie together in the file.
    Figures f;
    double v[96];
    for (const Household &h : s.households) {
        householdFigures(s, h, f);
        const double wt = h.weight;
        int k = 0;
        v[k++] = wt;
        v[k++] = h.region;
        v[k++] = h.zone;
        v[k++] = h.type;
        v[k++] = h.yearmade;
        v[k++] = static_cast<double>(h.sqft);
        v[k++] = static_cast<double>(h.sqft) * wt;
        v[k++] = h.tenure;
        v[k++] = h.size * wt;
        v[k++] = h.size * wt;
        v[k++] = h.moneypy;
        v[k++] = h.moneypy * wt;
        v[k++] = h.windowgl;
        v[k++] = h.walltype;
        v[k++] = h.fuelheat;
        v[k++] = h.equipm;
        v[k++] = h.fuelcool;
        v[k++] = h.fuelh20;
        v[k++] = h.fuelfood;
        v[k++] = h.liheap;
        v[k++] = h.gotliheap;
        for (int flag = 0; flag < NFLAG; ++flag)
            v[k++] = h.flag[flag];
        v[k++] = f.mfbtu5;
        v[k++] = f.dollarmf;
        if (!w.insert(bld, h.hhid, v, k))
            return false;
    }
    for (const Household &h : s.households) {
        householdFigures(s, h, f);
        int k = 0;
        v[k++] = h.weight;
        v[k++] = 1.0;
        k = putUses(v, k, f.btuFuel, f.btu);
        if (!w.insert(eng, h.hhid, v, k))
            return false;
    }
    for (const Household &h : s.households) {
        householdFigures(s, h, f);
        int k = 0;
        k = putUses(v, k, f.dolFuel, f.dol);
        if (!w.insert(exp, h.hhid, v, k))
            return false;
    }
    for (const Household &h : s.households) {
        for (int r = 1; r <= 96; ++r)
            v[r - 1] = replicateFactor(s, h, r);
        if (!w.insert(rep, h.hhid, v, 96))
            return false;
    }
    // The rows went in household by household, so the pages of the four
    // tables lie interleaved; VACUUM rewrites each table into one run of
    // pages, with the three tables the program reads at the front of the file.
    return w.exec("COMMIT") && w.exec("ANALYZE") && w.exec("VACUUM");
}

} // namespace

bool writeSurvey(const Survey &s, const std::string &path, std::string &error)
{
    const std::string tmp = path + ".tmp";
    std::remove(tmp.c_str());
    bool ok;
    {
        Writer w(error);
        ok = w.open(tmp) && writeAll(s, w) && w.close();
    }
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) {
        error = "cannot rename " + tmp + " to " + path;
        ok = false;
    }
    if (!ok)
        std::remove(tmp.c_str());
    return ok;
}

} // namespace gensurvey
