#pragma once

// How many children were given each name, by sex: the counts in data/popularity.tsv, a TSV with
// the header "name<TAB>sex<TAB>births", sex M or F. The counts spell names without accents,
// hyphens or apostrophes, so names are looked up by their letters alone (Zoë as zoe, Mary-Jane
// as maryjane); a name the counts do not hold is rare, with no births.

#include "tools/tsv.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace enamedb {

enum class Sex { Male, Female };

// M or F; throws UsageError for anything else.
Sex parseSex(std::string_view text);

// The letters a-z of a name, accented Latin letters folded to their base letter.
std::string popularityKey(std::string_view utf8Name);

class NamePopularity {
public:
    // Throws TsvError naming the source and line for a missing column, a sex other than M or F,
    // a count that is not a number, or a name given twice for the same sex.
    static NamePopularity fromTsv(const TsvFile& tsv, const std::string& sourceName);

    std::uint64_t births(std::string_view name, Sex sex) const;

private:
    std::map<std::pair<std::string, Sex>, std::uint64_t> births_;
};

} // namespace enamedb
