// The stages of building a survey, run in this order by main().
#pragma once

#include "household.h"

#include <cstdint>
#include <string>

namespace gensurvey {

// Households of the 7,111-household survey scaled to the survey being built.
int64_t scaledCount(int64_t count, int64_t households);

// Characteristics of every household drawn from the shares and their relationships.
void drawHouseholds(Survey &survey, int64_t count);
// Gives the rare codes to fixed numbers of households.
void forceRareCodes(Survey &survey);
// Weights: drawn, raked to the published shares, whole numbers summing exactly.
void settleWeights(Survey &survey);
// Whole square feet whose weighted sum is exactly the reference floorspace.
void settleFloorArea(Survey &survey);
// Income range, energy assistance and conservation flags by weighted ranking.
void assignIncomeAndFlags(Survey &survey);
// Consumption and prices, calibrated to the published tables.
void computeEnergy(Survey &survey);
// Variance strata and halves for the replicate factors, and the calibration of
// each replicate to the full sample's regional household counts.
void assignReplicates(Survey &survey);
// Calibrated replicate factor of a household for replicate r (1..96).
double replicateFactor(const Survey &survey, const Household &h, int r);

// The weighted fields of one household as stored.
struct Figures {
    double btu[NCELL];
    double dol[NCELL];
    double btuFuel[NFUEL];
    double dolFuel[NFUEL];
    double mfbtu5;
    double dollarmf;
};
void householdFigures(const Survey &survey, const Household &h, Figures &f);

// Writes the survey database to path (through path.tmp); false with a message on failure.
bool writeSurvey(const Survey &survey, const std::string &path, std::string &error);

} // namespace gensurvey
