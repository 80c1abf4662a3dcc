#pragma once
// A copy of the survey in memory: the summed fields of a household (the
// weighted values the statements and the distribution charts add up) as one
// block of doubles, and one array per household characteristic of bldchar
// (small integers where every value fits, for the clause), households in HHID
// order, the order in which SQLite visits them. A pass over a few households
// reads only their blocks; the clause reads only the columns it names.
// The copy is read-only once built and shared between threads.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace veska {

class CancelToken;

// Every field a statement of "Show New Set" or a distribution chart sums.
enum Field : int {
    // bldchar
    fNWEIGHT,
    fHomearea,
    fNhsldmem,
    fWtdmpy,
    fFamsize,
    fMfbtu5,
    fDollarmf,
    // energy
    fNweight,
    fN,
    fBTUEL,
    fBTUNG,
    fBTUFO,
    fBTUKER,
    fBTULP,
    fBTUELSPH,
    fBTUNGSPH,
    fBTULPSPH,
    fBTUfoSPH,
    fBTUkrSPH,
    fBTUELCOL,
    fBTUNGCOL,
    fBTUELwht,
    fBTUNGwht,
    fBTUfowht,
    fBTUkrwht,
    fBTUELapl,
    fBTUNGapl,
    fBTULPapl,
    fBTUfoapl,
    fBTUkrapl,
    fBTUELrfg,
    fBTUELdwh,
    // expenses
    fDollarEL,
    fDollarNG,
    fDollarFO,
    fDollarKR,
    fDollarLP,
    fDOLELSPH,
    fDOLNGSPH,
    fDOLLPSPH,
    fDOLfoSPH,
    fDOLkrSPH,
    fDOLELCOL,
    fDOLNGCOL,
    fDOLELwth,
    fDOLNGwth,
    fDOLfowth,
    fDOLkrwth,
    fDOLELapl,
    fDOLNGapl,
    fDOLLPapl,
    fDOLfoapl,
    fDOLkrapl,
    fDOLELrfg,
    fDOLELdwh,
    FieldCount
};

struct FieldDef {
    const char *table;  // "bldchar", "energy" or "expenses"
    const char *column; // as the statements spell it
};
// Table and column of each field, indexed by Field.
const std::array<FieldDef, FieldCount> &fieldDefs();

// What identifies one state of the survey file: a copy made from it is good
// while the file still has the same identity.
struct Fingerprint {
    qint64 size = -1;
    qint64 mtimeNs = -1;
    quint64 inode = 0;
    quint32 changeCounter = 0; // SQLite's file change counter (header bytes 24-27)
    qint64 walSize = -1;       // the write-ahead log beside it, if any
    qint64 walMtimeNs = -1;
    bool operator==(const Fingerprint &o) const
    {
        return size == o.size && mtimeNs == o.mtimeNs && inode == o.inode && changeCounter == o.changeCounter &&
               walSize == o.walSize && walMtimeNs == o.walMtimeNs;
    }
    bool operator!=(const Fingerprint &o) const { return !(*this == o); }
};
// The file's fingerprint now; size -1 when it cannot be read or is not a
// regular file (such a file is never read by the engine).
Fingerprint fingerprintOf(const QString &path);
// The fingerprint as bytes, to tell whether two results come from one state of the file.
QByteArray stateKey(const Fingerprint &f);

// One household characteristic of bldchar, as the clause tests it.
struct Criterion {
    enum class Type { Int8, Int16, Real, Unusable };
    QString name;               // as stored in the survey (any case)
    Type type = Type::Unusable; // Unusable: text values in it; clauses naming it are not taken
    bool hasNull = false;       // Real only (NaN stands for NULL)
    const void *data = nullptr; // count() values of the type
    int stride = 1;             // elements from one household's value to the next
};

class SurveyStore {
public:
    // Reads the survey (bldchar, energy, expenses) into memory. Null, with the
    // reason in *error, when the file cannot be read or holds what the copy
    // cannot reproduce exactly (a missing field, a NULL or text among the summed
    // values, households not the same in the three tables): the caller then
    // runs the statements.
    // An allocation that fails (std::bad_alloc) gives the copy up the same way.
    static std::shared_ptr<const SurveyStore> load(const QString &path, QString *error);
    // Makes every copy larger than this many bytes fail as an allocation
    // fails (0: no such bound); for tests of the fall-back.
    static void setMemoryLimit(qint64 bytes);

    int count() const { return count_; } // households
    const QString &path() const { return path_; }
    const Fingerprint &fingerprint() const { return fingerprint_; }
    // True while the survey file still has the fingerprint this copy was made from.
    bool isCurrent() const { return fingerprintOf(path_) == fingerprint_; }

    // The summed fields of one household: block(i)[f] for each Field f.
    // Blocks are blockStride doubles apart and start on a cache line.
    static constexpr int blockStride = 56;
    const double *block(int household) const { return blocks_ + size_t(household) * blockStride; }
    double value(Field f, int household) const { return block(household)[f]; }
    // HHID of each household, ascending.
    const std::vector<qint64> &keys() const { return keys_; }

    // A bldchar column by name, without regard to case; null when absent.
    const Criterion *criterion(const QString &name) const;
    const std::vector<Criterion> &criteria() const { return criteria_; }
    // True when energy or expenses also has a column of this name (an
    // unqualified name in a clause would then be ambiguous).
    bool inJoinedTables(const QString &name) const;

    // Bytes held by the copy.
    qint64 bytes() const;

private:
    SurveyStore() = default;
    friend struct StoreLoader;
    QString path_;
    Fingerprint fingerprint_;
    int count_ = 0;
    std::vector<qint64> keys_;
    // Memory of the blocks: zeroed pages of its own, in large pages where the
    // system gives them (a dense pass streams them with fewer page walks).
    struct Pages {
        void *mapping = nullptr; // as mapped
        size_t bytes = 0;
        void *start = nullptr; // on a large page's boundary
        Pages() = default;
        Pages(const Pages &) = delete;
        Pages &operator=(const Pages &) = delete;
        ~Pages();
        bool allocate(size_t size);
    };
    Pages blockStorage_;
    const double *blocks_ = nullptr; // blockStorage_ from its first large page
    qint64 blockBytes_ = 0;          // the bytes of the blocks themselves
    std::vector<Criterion> criteria_;
    QStringList joinedColumns_; // lower case
    std::vector<std::vector<std::int8_t>> int8Columns_;
    std::vector<std::vector<std::int16_t>> int16Columns_;
    std::vector<std::vector<double>> realColumns_;
};

// How far the reading of a copy has come: rows of the three tables read so
// far of all, the seconds since it began and the threads reading.
struct LoadProgress {
    qint64 rowsRead = 0;
    qint64 rowsTotal = 0;
    double seconds = 0;
    int threads = 1;
};

// Whether waiting for the copy under way is sooner than running the four
// statements: the rest of the copy at the rate read so far, against the
// statements at one thread's share of that rate (they read the same tables
// on one thread but convert a fifth of what the copy does, as measured).
// False while nothing has been read to estimate from.
bool copySooner(const LoadProgress &progress);

// The copy of a survey file kept for the program: loaded on first use, loaded
// again when the file's fingerprint changes. Thread-safe; no lock is held
// while a survey is read.
class StoreCache {
public:
    // The current copy of the file, loading it when needed (which takes the
    // time of one read of the survey); null with *error when it cannot be made.
    static std::shared_ptr<const SurveyStore> get(const QString &path, QString *error = nullptr);
    // The copy held for the file if it is current, never loading; null otherwise.
    static std::shared_ptr<const SurveyStore> peek(const QString &path);
    // The current copy, waiting for a read under way or starting one in the
    // background; null when it cannot be made or once the token is cancelled
    // (the read then goes on without the caller, who holds nothing of it).
    static std::shared_ptr<const SurveyStore> await(const QString &path, const CancelToken &token);
    // Starts reading the file on a thread of the copies' own pool unless a
    // current copy is held or a read is under way.
    static void preload(const QString &path);
    // peek(), and preload() when there is no current copy: what a window uses,
    // never waiting (the statements answer until the copy is there).
    static std::shared_ptr<const SurveyStore> current(const QString &path);
    // Forgets every copy, once any read under way has ended (tests, bench).
    static void clear();
    // The progress of the read of the file under way; none when none is.
    static std::optional<LoadProgress> loading(const QString &path);
    // Tests: while held, every read of a copy waits to begin.
    static void holdLoads(bool held);
};

} // namespace veska
