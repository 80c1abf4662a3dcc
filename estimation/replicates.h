#pragma once
// Replicate sums for the standard errors: for each replicate r, every field
// summed with each household's value multiplied by its replicate factor.
//
// The factors are kept in compact form: households with the same row of
// factors share one variance unit (the shipped design has 96 distinct rows),
// so a replicate pass sums each field per unit and then combines the units'
// sums with their factors. A design with nearly as many distinct rows as
// households is kept as one row per household instead.
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "estimation/pass.h"

namespace veska {

// Where the replicate values are in the survey file.
struct ReplicateSource {
    QString table = QStringLiteral("repwts");
    QString key = QStringLiteral("HHID");
    QStringList columns;     // the R columns, in replicate order
    bool areWeights = false; // true: replicate weights (factor = value / bldchar.NWEIGHT)
};
// The shipped design: repwts, rf1 ... rf96, factors.
ReplicateSource shippedReplicates();

class ReplicateFactors {
public:
    int replicates() const { return replicates_; }
    int units() const { return units_; } // distinct factor rows (0 when kept per household)
    // The factor of household i in replicate r.
    double factor(int household, int r) const;
    qint64 bytes() const;

private:
    friend struct ReplicateLoader;
    friend std::vector<Totals> replicateTotals(const SurveyStore &, const ReplicateFactors &, const Selection &);
    int replicates_ = 0;
    int units_ = 0;
    int households_ = 0;
    std::vector<std::uint32_t> unitOf_; // per household (compact form)
    std::vector<double> unitFactors_;   // units_ x replicates_
    std::vector<double> dense_;         // households_ x replicates_ (dense form)
};

// Reads the replicate values for the store's households from the same survey
// file. Null with *error when the table or a column is missing, a household
// has no row, or a value is null, text, negative or not finite (or a weight
// whose household weight is 0).
std::shared_ptr<const ReplicateFactors> loadReplicates(const SurveyStore &store, const ReplicateSource &source,
                                                       QString *error);

// The R replicate versions of sumSelected(): element r holds every field summed
// with the factors of replicate r (surveyed is the selection's size). The
// same result on any number of threads.
std::vector<Totals> replicateTotals(const SurveyStore &store, const ReplicateFactors &factors,
                                    const Selection &selection);

} // namespace veska
