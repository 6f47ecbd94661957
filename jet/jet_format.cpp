#include "jet_format.h"

namespace jet {

std::size_t fixedSize(ColumnType type) {
    switch (type) {
    case ColumnType::Byte:
        return 1;
    case ColumnType::Integer:
        return 2;
    case ColumnType::Long:
    case ColumnType::Single:
    case ColumnType::Complex:
        return 4;
    case ColumnType::Currency:
    case ColumnType::Double:
    case ColumnType::DateTime:
        return 8;
    case ColumnType::Guid:
        return 16;
    case ColumnType::Numeric:
        return 17;
    case ColumnType::Boolean:
    case ColumnType::Binary:
    case ColumnType::Text:
    case ColumnType::Ole:
    case ColumnType::Memo:
        return 0;
    }
    return 0;
}

bool isVariable(ColumnType type) {
    return type == ColumnType::Binary || type == ColumnType::Text || isLongValue(type);
}

bool isLongValue(ColumnType type) {
    return type == ColumnType::Ole || type == ColumnType::Memo;
}

double oleDateFromUnixSeconds(std::int64_t seconds) {
    constexpr double kUnixEpochAsOleDate = 25569.0;
    return kUnixEpochAsOleDate + static_cast<double>(seconds) / 86400.0;
}

} // namespace jet
