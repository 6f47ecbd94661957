#pragma once

// The whole path a submit takes through the name database, run on any file: what the fuzzer
// and the tests that replay its findings drive.

#include <QString>
#include <QStringList>

namespace ename::fuzz {

enum class SubmitOutcome {
    Read,    // every table was read to its end
    Refused, // the provider raised its error, as it must for a damaged file
};

struct SubmitResult {
    SubmitOutcome outcome = SubmitOutcome::Read;
    QStringList errors; // the provider's messages, one per refusal
};

// Connects to the file as the program does (header and structural checks included), runs
// "select * from" each of its tables and reads every column of every row as text. The file's
// own database password is used, so that password-protected files get past the password
// check to the reader. Any failure other than the provider's error propagates.
SubmitResult submitEveryTable(const QString& databaseFile);

} // namespace ename::fuzz
