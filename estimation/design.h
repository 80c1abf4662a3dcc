#pragma once
// The survey's variance design, read from its table vardesign: which table
// holds the replicates, their columns, the method and its constants.
#include <QString>
#include <QStringList>
#include <optional>

namespace veska {

class Database;

enum class ReplicateMethod {
    Fay, // Fay's balanced repeated replication with coefficient rho
    Brr, // balanced repeated replication (Fay with rho 0)
    Jk1  // delete-one jackknife
};

struct VarianceDesign {
    QString table;       // the replicate table, keyed by HHID
    QStringList columns; // one column per replicate
    ReplicateMethod method = ReplicateMethod::Fay;
    double rho = 0.0;     // Fay's coefficient (0 for BRR and JK1)
    bool weights = false; // the columns hold replicate weights, not factors

    int replicates() const { return int(columns.size()); }
};

// The multiplier of the sum of squared replicate differences:
// 1 / (R (1 - rho)^2) for Fay and BRR, (R - 1) / R for JK1.
double varianceMultiplier(const VarianceDesign &design);

// The method in words: "Fay's balanced repeated replication, coefficient 0.5,
// 96 replicate factors".
QString methodText(const VarianceDesign &design);

// The outcome of reading a survey's design: a design, or none and the plain
// reason why there are no standard errors ("no standard errors: ...").
struct DesignReading {
    std::optional<VarianceDesign> design;
    QString note;
    bool broken = false; // the file names a design that cannot be used
};

// Reads vardesign and checks that the named table and columns exist. A file
// without vardesign gives no design and a note, not an error.
DesignReading readDesign(Database &db);

} // namespace veska
