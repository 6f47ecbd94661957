#pragma once

// The provider's failures as the engine reports them: its message (without a full stop, which
// the error box adds, as it does to the engine's), its code and its source.

#include "data_access/deadline.h"

#include <QString>
#include <cstdint>

namespace ename::data_access {

// The engine reports most failures as E_FAIL.
inline constexpr std::int32_t kFail = static_cast<std::int32_t>(0x80004005u);
inline constexpr std::int32_t kProviderNotFound = static_cast<std::int32_t>(0x800A0E7Au);
inline constexpr std::int32_t kInvalidPassword = static_cast<std::int32_t>(0x80040E4Du);
// DB_E_ABORTLIMITREACHED: what the engine reports when a time limit ends the work.
inline constexpr std::int32_t kTimeoutExpired = static_cast<std::int32_t>(0x80040E31u);

// A path or a name from outside as a message quotes it: on one line, and only its start when it
// is long, with how long it is (jet/quoted_input.h).
QString shownPath(const QString& path);
QString shownName(const QString& name);

[[noreturn]] void failInProvider(const QString& message, std::int32_t code = kFail);
[[noreturn]] void failDamagedFile(const QString& path);
// The time-out error with message once deadline has passed.
void failIfPassed(const Deadline& deadline, const QString& message);

} // namespace ename::data_access
