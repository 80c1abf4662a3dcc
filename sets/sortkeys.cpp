/*
 * Holds the sort orders as one constant table, built on the first call and handed out by
 * reference, so callers share the same entries.
 */
#include "sets/sortkeys.h"

namespace veska {

// Position matters: dostore takes the sort menu's caption from entry 0, so the alphabetical order
// has to stay first. Each direction starts with a space so that it can follow its expression
// directly. Without the 1.0, whole numbers would divide as integers: 3 / 2 gives 1, while 1.0 * 3
// / 2 gives 1.5.
const std::array<SortKey, sortKeyCount> &sortKeys()
{
    // A "1.0 *" makes each "/" a real division whatever the columns' types.
    static const std::array<SortKey, sortKeyCount> keys = {{
        {"&Alphabetical", "[setname]", " asc", "&Sort by (Alphabetical)"},
        {"Number of &Households", "[nblds]", " desc", "&Sort by (Number of Households)"},
        {"Total &Floorspace", "[sqft]", " desc", "&Sort by (Floorspace)"},
        {"&Total Energy", "[total]", " desc", "&Sort by (Total Energy)"},
        {"Btus per &Sq.Ft.", "(1.0 * [total] / [sqft])", " desc", "&Sort by (Btus per Sq.Ft)"},
        {"Btus per Occu&pant", "(1.0 * [total] / [occs])", " desc", "&Sort by (Btus per Occupant)"},
        {"&Electricity per Sq. Ft.", "(1.0 * [totel] / [sqft])", " desc", "&Sort by (Electricity per Sq.Ft.)"},
        {"Natural &Gas per Sq. Ft.", "(1.0 * [totNG] / [sqft])", " desc", "&Sort by (Natural Gas per Sq.Ft.)"},
        {"Fuel &Oil per Sq. Ft.", "(1.0 * [totfo] / [sqft])", " desc", "&Sort by (Fuel Oil per Sq.Ft.)"},
        {"Total E&lectricity", "[totel]", " desc", "&Sort by (Total Electricity)"},
        {"Total &Natural Gas", "[totng]", " desc", "&Sort by (Total Natural Gas)"},
        {"Total F&uel Oil", "([totfo])", " desc", "&Sort by (Total Fuel Oil)"},
        {"Energy &Cost per Sq. Ft.", "(1.0 * [totalx] / [sqft])", " desc", "&Sort by (Energy Cost per Sq.Ft.)"},
        {"Total Ener&gy Cost", "([totalx])", " desc", "&Sort by (Total Energy Cost)"},
    }};
    return keys;
}

} // namespace veska
