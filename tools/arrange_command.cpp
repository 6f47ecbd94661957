#include "tools/arrange_command.h"

#include "tools/name_popularity.h"
#include "tools/output_file.h"
#include "tools/tsv.h"
#include "tools/walk_arrangement.h"

#include <sstream>

namespace enamedb {

namespace {

std::string requiredOption(const CommandLine& commandLine, const std::string& name) {
    const auto value = commandLine.option(name);
    if (!value)
        throw UsageError("arrange needs --" + name);
    return *value;
}

void writeTsvRow(std::ostream& out, const std::vector<std::optional<std::string>>& fields) {
    for (std::size_t c = 0; c < fields.size(); ++c)
        out << (c ? "\t" : "") << escapeTsvField(fields[c].value_or(""));
    out << '\n';
}

} // namespace

int runArrange(const CommandLine& commandLine) {
    if (commandLine.positional.size() != 2)
        throw UsageError("arrange needs an input and an output file");
    const std::string input = commandLine.positional[0];
    const std::string output = commandLine.positional[1];
    const Sex sex = parseSex(requiredOption(commandLine, "sex"));
    const std::string countsFile = requiredOption(commandLine, "popularity");
    // Opened first, as build opens its output: an output that is not ours is told at once.
    OutputFile out(output);
    const auto popularity = NamePopularity::fromTsv(readTsvFile(countsFile), countsFile);

    const TsvFile list = readTsvFile(input);
    const std::size_t c = columnIndex(list, "name", input);
    std::vector<std::uint64_t> births;
    births.reserve(list.records.size());
    for (const auto& record : list.records)
        births.push_back(popularity.births(record.fields[c].value_or(""), sex));

    // A list is small: the whole of it goes out in one write.
    std::ostringstream text;
    std::vector<std::optional<std::string>> header(list.header.begin(), list.header.end());
    writeTsvRow(text, header);
    for (const std::size_t index : arrangeForWalk(births))
        writeTsvRow(text, list.records[index].fields);
    out.write(std::move(text).str());
    out.commit();
    return 0;
}

} // namespace enamedb
