// enamedb: makes and reads the name database.

#include "arrange_command.h"
#include "build_command.h"
#include "check_command.h"
#include "command_line.h"
#include "exceptions.h"
#include "jet_writer.h"
#include "password_source.h"
#include "read_commands.h"
#include "tsv.h"

#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr int kExitError = 1;
constexpr int kExitUsage = 2;

constexpr const char* kUsage =
    "usage: enamedb build [--password-file FILE] OUT.dat TABLE=FILE.tsv [TABLE=FILE.tsv ...]\n"
    "  FILE.tsv: UTF-8, a header line of column names (name[:text|:text(N)|:memo|:long|:yesno]),\n"
    "  then one row per line; an empty field is NULL; \\t, \\n and \\\\ stand for a tab, a line\n"
    "  break and a backslash. --password-file - reads the password from standard input;\n"
    "  without the option the build's own database password is used.\n"
    "       enamedb arrange --popularity COUNTS.tsv --sex M|F IN.tsv OUT.tsv\n"
    "  writes IN's rows in the order the walk shows the most common names first; COUNTS.tsv\n"
    "  has the columns name, sex (M or F) and births.\n"
    "       enamedb tables [--password-file FILE] FILE\n"
    "       enamedb dump [--password-file FILE] FILE TABLE\n"
    "       enamedb pick [--password-file FILE] [--gender 女|男] [--submits N] FILE\n"
    "       enamedb check [--password-file FILE] [--format text|tsv] FILE\n"
    "  reports whether the program can use FILE: its two tables, the columns it reads, the rows\n"
    "  it never shows within 100000 submits, the share of submits ending on the last row.\n"
    "exit codes: 0 ok, 1 database error, 2 usage; check: 0 usable, 1 the program would fail,\n"
    "  3 usable, but rows are never shown or the last row comes up in over 1 % of submits\n";

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.empty() || arguments[0] == "--help" || arguments[0] == "-h") {
        (arguments.empty() ? std::cerr : std::cout) << kUsage;
        return arguments.empty() ? kExitUsage : 0;
    }
    const std::string& subcommand = arguments[0];
    const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    try {
        if (subcommand == "build")
            return enamedb::runBuild(enamedb::parseCommandLine(rest, {"password-file"}));
        if (subcommand == "arrange")
            return enamedb::runArrange(enamedb::parseCommandLine(rest, {"popularity", "sex"}));
        if (subcommand == "check")
            return enamedb::runCheck(enamedb::parseCommandLine(rest, {"password-file", "format"}),
                                     std::cout);
        if (subcommand == "tables")
            return enamedb::runTables(enamedb::parseCommandLine(rest, {"password-file"}),
                                      std::cout);
        if (subcommand == "dump")
            return enamedb::runDump(enamedb::parseCommandLine(rest, {"password-file"}), std::cout);
        if (subcommand == "pick")
            return enamedb::runPick(
                enamedb::parseCommandLine(rest, {"password-file", "gender", "submits"}), std::cout);
        std::cerr << "enamedb: unknown subcommand '" << subcommand << "'\n" << kUsage;
        return kExitUsage;
    } catch (const enamedb::UsageError& error) {
        std::cerr << "enamedb: " << error.what() << "\n" << kUsage;
        return kExitUsage;
    } catch (const std::bad_alloc&) {
        std::cerr << "enamedb: out of memory\n";
        return kExitError;
    } catch (const ename::Exception& error) {
        std::cerr << "enamedb: " << error.what() << "\n";
        return kExitError;
    } catch (const std::exception& error) {
        std::cerr << "enamedb: " << error.what() << "\n";
        return kExitError;
    }
}
