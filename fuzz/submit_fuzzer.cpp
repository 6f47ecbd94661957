// libFuzzer target: any bytes as config/ename.dat, through everything a submit does. A crash,
// a hang (libFuzzer's -timeout), a leak or a changed input file is a finding.

#include "fuzz/driver/scratch_file.h"
#include "fuzz/driver/submit_driver.h"

#include <QFile>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr const char* kScratchPrefix = "ename-fuzz";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input = ename::fuzz::writeScratchFile(kScratchPrefix, data, size);
    const QString& path = ename::fuzz::scratchFile(kScratchPrefix);
    (void)ename::fuzz::submitEveryTable(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.readAll() != input)
        std::abort(); // reading a database must never write to it
    return 0;
}
