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
#include "usage_text.h"

#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr int kExitError = 1;
constexpr int kExitUsage = 2;

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.empty() || arguments[0] == "--help" || arguments[0] == "-h") {
        (arguments.empty() ? std::cerr : std::cout) << enamedb::usageText();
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
        std::cerr << "enamedb: unknown subcommand '" << subcommand << "'\n" << enamedb::usageText();
        return kExitUsage;
    } catch (const enamedb::UsageError& error) {
        std::cerr << "enamedb: " << error.what() << "\n" << enamedb::usageText();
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
