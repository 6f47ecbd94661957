#include "password_source.h"

#include "database_password.h"

#include <fstream>
#include <iostream>

namespace enamedb {

std::string readPassword(const std::optional<std::string>& passwordFile) {
    if (!passwordFile)
        return std::string(namedb::buildDatabasePassword());
    std::string line;
    if (*passwordFile == "-") {
        std::getline(std::cin, line);
        if (std::cin.bad())
            throw PasswordSourceError("cannot read the password from standard input");
    } else {
        std::ifstream in(*passwordFile, std::ios::binary);
        if (!in)
            throw PasswordSourceError("cannot read the password file " + *passwordFile);
        std::getline(in, line);
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

} // namespace enamedb
