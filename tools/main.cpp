// enamedb: makes and reads the name database.

#include "base/quoted_input.h"
#include "tools/arrange_command.h"
#include "tools/build_command.h"
#include "tools/check_command.h"
#include "tools/command_line.h"
#include "tools/file_size_limit.h"
#include "tools/program_arguments.h"
#include "tools/read_commands.h"
#include "tools/standard_descriptors.h"
#include "tools/standard_output.h"
#include "tools/usage_text.h"

#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr int kExitError = 1;
constexpr int kExitUsage = 2;

int run(const std::vector<std::string>& arguments, enamedb::StandardOutput& out) {
    if (arguments.empty()) {
        std::cerr << enamedb::usageText();
        return kExitUsage;
    }
    const std::string& subcommand = arguments[0];
    if (subcommand == "--help" || subcommand == "-h") {
        out << enamedb::usageText();
        return 0;
    }
    const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    using enamedb::parseCommandLine;
    if (subcommand == "build")
        return enamedb::runBuild(parseCommandLine(rest, {"password-file"}));
    if (subcommand == "arrange")
        return enamedb::runArrange(
            parseCommandLine(rest, {"popularity", "sex", "reading", "table"}));
    if (subcommand == "check")
        return enamedb::runCheck(parseCommandLine(rest, {"password-file", "format"}), out);
    if (subcommand == "tables")
        return enamedb::runTables(parseCommandLine(rest, {"password-file"}), out);
    if (subcommand == "dump")
        return enamedb::runDump(parseCommandLine(rest, {"password-file"}), out);
    if (subcommand == "pick")
        return enamedb::runPick(parseCommandLine(rest, {"password-file", "gender", "submits"}),
                                out);
    throw enamedb::UsageError("unknown subcommand " + base::quotedInput(subcommand));
}

} // namespace

int main(int argc, char** argv) {
    enamedb::takeClosedStandardDescriptors();
    enamedb::failWritesPastTheFileSizeLimit();
    const int output = enamedb::takeStandardOutput();
    try {
        const std::vector<std::string> arguments = enamedb::programArguments(argc, argv);
        enamedb::StandardOutput out(output);
        const int exitCode = run(arguments, out);
        // A command's exit code stands only for output that was written.
        out.finish();
        return exitCode;
    } catch (const enamedb::UsageError& error) {
        std::cerr << "enamedb: " << error.what() << "\n" << enamedb::usageText();
        return kExitUsage;
    } catch (const std::bad_alloc&) {
        std::cerr << "enamedb: out of memory\n";
        return kExitError;
    } catch (const std::exception& error) {
        std::cerr << "enamedb: " << error.what() << "\n";
        return kExitError;
    }
}
