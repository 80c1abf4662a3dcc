#pragma once
// Access layer over SQLite. Each routine opens its own handle and releases it
// when it ends; nothing here shows a dialog: failures come back as texts.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <QSqlDatabase>
#include <memory>
#include <optional>

namespace veska {

inline const QString surveyFile = QStringLiteral("veska95.mdb");
inline const QString localFile = QStringLiteral("veskaloc.mdb");

// A read-only, fully fetched result: every row is in memory, so the record
// count is exact right after opening (an aggregate over no rows still has one
// row, whose sums are null).
class Recordset {
public:
    QStringList names;
    QVector<QVariantList> rows;

    int recordCount() const { return int(rows.size()); }
    bool eof() const { return current_ >= rows.size(); }
    void moveFirst() { current_ = 0; }
    void moveLast() { current_ = rows.isEmpty() ? 0 : rows.size() - 1; }
    void moveNext() { ++current_; }

    // Position of a field by name, without regard to case; -1 if absent.
    int indexOf(const QString &name) const;
    // Field of the current row; a null QVariant past the end or for an unknown field.
    QVariant field(const QString &name) const;
    QVariant field(int position) const;
    QString fieldName(int position) const { return names.value(position); }

private:
    qsizetype current_ = 0;
};

class Database {
public:
    enum class Mode { ReadOnly, ReadWrite };

    // Opens an existing regular file (never creates one, never opens a FIFO or
    // a device). Returns null and the reason in *error when the file cannot be opened.
    static std::unique_ptr<Database> open(const QString &file, Mode mode, QString *error);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Runs a statement and fetches its rows; values of ? parameters bound in order.
    std::optional<Recordset> snapshot(const QString &sql, const QVariantList &params, QString *error);
    std::optional<Recordset> snapshot(const QString &sql, QString *error) { return snapshot(sql, {}, error); }

    // Runs a statement that returns no rows.
    bool execute(const QString &sql, const QVariantList &params, QString *error, int *rowsAffected = nullptr);

    bool begin(QString *error);
    bool commit(QString *error);
    void rollback();

    // Column names of a table in their stored order.
    QStringList columns(const QString &table, QString *error);

    QSqlDatabase &handle() { return db_; }

private:
    Database() = default;
    QString name_;
    QSqlDatabase db_;
};

// A failure as the window tells it: the database's own words first, then the
// file it concerns and what became of the user's work (outcome, a sentence).
QString failureMessage(const QString &reason, const QString &file, const QString &outcome);

// Whether path names a regular file (a symbolic link to one counts).
bool isRegularFile(const QString &path);
// The same, or nothing is there at all.
bool isRegularOrAbsent(const QString &path);

// Virtual machine steps between two checks of a statement for a request to stop.
constexpr int progressSteps = 4000;

// How long a statement waits for a lock held by another process before it fails.
constexpr int busyTimeoutMs = 2000;

} // namespace veska
