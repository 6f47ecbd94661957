#include "tools/read_commands.h"

#include "base/printable_text.h"
#include "data_access/utf8_text.h"
#include "picker/name_picker.h"
#include "picker/string_line_list.h"
#include "tools/database_session.h"
#include "tools/standard_output.h"
#include "tools/table_from_tsv.h"
#include "tools/tsv.h"

#include <charconv>
#include <ostream>

namespace enamedb {

namespace {

const std::string& requireFile(const CommandLine& commandLine, std::size_t positionals) {
    if (commandLine.positional.size() != positionals)
        throw UsageError("wrong number of arguments");
    return commandLine.positional[0];
}

} // namespace

int runTables(const CommandLine& commandLine, std::ostream& out) {
    DatabaseSession session(requireFile(commandLine, 1), commandLine);
    for (const auto& name : session.connection.GetTableNames())
        out << base::printableName(name.toStdString()) << '\n';
    return 0;
}

int runDump(const CommandLine& commandLine, StandardOutput& out) {
    const std::string& file = requireFile(commandLine, 2);
    const QString statement =
        selectAllFrom(ename::data_access::textFromUtf8(commandLine.positional[1]));
    DatabaseSession session(file, commandLine);
    session.query.SQL().Add(statement);
    session.query.Open();
    const QStringList names = session.query.FieldNames();
    const auto& types = session.query.FieldTypes();
    const int columns = static_cast<int>(names.size());
    // Each value is decoded into the output's own bytes and escaped where it lies.
    std::string& bytes = out.pending();
    const auto printRow = [&](auto appendValue) {
        for (int c = 0; c < columns; ++c) {
            if (c)
                bytes.push_back('\t');
            const std::size_t start = bytes.size();
            appendValue(c);
            escapeTsvFieldFrom(bytes, start);
        }
        bytes.push_back('\n');
        out.writeIfFull();
    };
    // The header declares each column as build takes it, so that the dump builds the same table.
    printRow([&](int c) {
        bytes += columnDeclaration(names[c].toStdString(), types[static_cast<std::size_t>(c)]);
    });
    if (!session.query.Eof()) {
        do
            printRow([&](int c) { session.query.AppendFieldUtf8At(c, bytes); });
        while (session.query.MoveBy(1) == 1);
    }
    session.query.Close();
    return 0;
}

int runPick(const CommandLine& commandLine, std::ostream& out) {
    const std::string& file = requireFile(commandLine, 1);
    const QString gender = QString::fromStdString(commandLine.option("gender").value_or("男"));
    int submits = 1;
    if (const auto text = commandLine.option("submits")) {
        const auto [end, error] =
            std::from_chars(text->data(), text->data() + text->size(), submits);
        if (error != std::errc() || end != text->data() + text->size() || submits < 1)
            throw UsageError("--submits takes a positive number");
    }
    DatabaseSession session(file, commandLine);
    ename::picker::RandomSource random;
    ename::picker::StringLineList lines;
    for (int s = 0; s < submits; ++s) {
        ename::picker::submitNames(session.query, random, gender, lines);
        if (s > 0)
            out << '\n';
        for (const auto& line : lines.lines)
            out << line.toStdString() << '\n';
    }
    return 0;
}

} // namespace enamedb
