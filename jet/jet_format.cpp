#include "jet/jet_format.h"

namespace jet {

double oleDateFromUnixSeconds(std::int64_t seconds) {
    constexpr double kUnixEpochAsOleDate = 25569.0;
    return kUnixEpochAsOleDate + static_cast<double>(seconds) / 86400.0;
}

} // namespace jet
