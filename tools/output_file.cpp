#include "tools/output_file.h"

#include "base/quoted_input.h"
#include "tools/interrupts_held.h"
#include "tools/write_failure.h"

#include <system_error>

namespace enamedb {

OutputFile::OutputFile(const std::string& path) {
    // No signal may fall between making the file and noting it for the handler.
    const InterruptsHeld held;
    file_.emplace(path);
    removeOnInterrupt_.watch(file_->entry(), base::shownInput(path));
}

OutputFile::~OutputFile() {
    const InterruptsHeld held;
    file_.reset();
    removeOnInterrupt_.forget();
}

void OutputFile::write(std::span<const std::uint8_t> bytes) {
    try {
        file_->write(bytes);
    } catch (const std::system_error& error) {
        throw WriteFailure(error.what());
    }
}

void OutputFile::write(const std::string& text) {
    write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void OutputFile::commit() {
    try {
        file_->commit();
    } catch (const std::system_error& error) {
        throw WriteFailure(error.what());
    }
    removeOnInterrupt_.forget();
}

} // namespace enamedb
