#include "tools/build_command.h"

#include "base/quoted_input.h"
#include "jet/jet_writer.h"
#include "jet/password_rule.h"
#include "tools/output_file.h"
#include "tools/password_source.h"
#include "tools/table_from_tsv.h"

#include <charconv>
#include <chrono>
#include <cstdlib>

namespace enamedb {

namespace {

// SOURCE_DATE_EPOCH fixes the creation date, so that the same input gives the same bytes.
double creationDate() {
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch && *epoch) {
        const std::string text(epoch);
        std::int64_t seconds = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
        if (error != std::errc() || end != text.data() + text.size() || seconds < 0)
            throw UsageError("SOURCE_DATE_EPOCH is not a number of seconds: " +
                             base::quotedInput(text));
        return jet::oleDateFromUnixSeconds(seconds);
    }
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return jet::oleDateFromUnixSeconds(
        std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

} // namespace

int runBuild(const CommandLine& commandLine) {
    if (commandLine.positional.size() < 2)
        throw UsageError("build needs an output file and at least one TABLE=FILE.tsv");
    const std::string output = commandLine.positional[0];
    std::vector<std::pair<std::string, std::string>> sources;
    for (std::size_t i = 1; i < commandLine.positional.size(); ++i) {
        const std::string& source = commandLine.positional[i];
        const auto equals = source.find('=');
        if (equals == std::string::npos || equals == 0 || equals + 1 == source.size())
            throw UsageError("expected TABLE=FILE.tsv, got " + base::quotedInput(source, '\''));
        sources.emplace_back(source.substr(0, equals), source.substr(equals + 1));
    }

    jet::WriteSettings settings;
    settings.creationDate = creationDate();
    settings.password = readPassword(commandLine.option("password-file"));
    if (settings.password.empty())
        throw PasswordSourceError("the password is empty; a database needs one of 1 to " +
                                  std::to_string(jet::kMaxPasswordCharacters) + " characters");

    // The output is opened first, so that an output that is not ours or a folder we cannot write
    // to is told before the inputs are read and encoded.
    OutputFile out(output);

    std::vector<jet::Table> tables;
    for (const auto& [tableName, file] : sources)
        tables.push_back(tableFromTsv(tableName, readTsvFile(file), file));
    out.write(jet::writeDatabase(tables, settings));
    out.commit();
    return 0;
}

} // namespace enamedb
