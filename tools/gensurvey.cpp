// gensurvey: writes the synthetic demonstration survey database.
//   gensurvey --out FILE [--households N]
// The survey has N households (7,111 by default). Its totals scale with N, so a
// larger survey has the same shares, weights and figures per household.
#include "gensurvey/stages.h"
#include "gensurvey/tables.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: gensurvey --out FILE [--households N]\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    std::string out;
    long long count = gensurvey::kReferenceHouseholds;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            out = argv[++i];
        } else if (std::strcmp(argv[i], "--households") == 0 && i + 1 < argc) {
            char *end = nullptr;
            count = std::strtoll(argv[++i], &end, 10);
            if (!end || *end != '\0' || count < 1 || count > 20000000)
                return usage();
        } else {
            return usage();
        }
    }
    if (out.empty())
        return usage();

    gensurvey::Survey survey;
    survey.seed = 0x5645534B41393533ull;
    gensurvey::drawHouseholds(survey, count);
    gensurvey::forceRareCodes(survey);
    gensurvey::settleWeights(survey);
    gensurvey::settleFloorArea(survey);
    gensurvey::assignIncomeAndFlags(survey);
    gensurvey::computeEnergy(survey);
    gensurvey::assignReplicates(survey);

    std::string error;
    if (!gensurvey::writeSurvey(survey, out, error)) {
        std::fprintf(stderr, "gensurvey: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
