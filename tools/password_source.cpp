#include "tools/password_source.h"

#include "data_access/database_password.h"
#include "jet/password_rule.h"
#include "tools/password_file.h"

namespace enamedb {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The first line only, so that a password typed at a terminal needs no end-of-file after it;
// up to one byte more than allowed, so that an over-long line is told from a full one.
std::string readFirstLine(int fd, const std::string& source) {
    std::string bytes(kMaxPasswordFileBytes + 1, '\0');
    std::size_t used = 0;
    std::size_t lineEnd = std::string::npos;
    while (used < bytes.size() && lineEnd == std::string::npos) {
        const std::size_t n = readSome(fd, bytes.data() + used, bytes.size() - used, source);
        if (n == 0)
            break;
        lineEnd = bytes.find('\n', used);
        used += n;
    }
    bytes.resize(lineEnd == std::string::npos ? used : lineEnd + 1);
    if (bytes.size() > kMaxPasswordFileBytes)
        throw PasswordSourceError("cannot read " + source + ": its first line holds more than " +
                                  std::to_string(kMaxPasswordFileBytes) + " bytes");
    return bytes;
}

std::string readPasswordFile(const std::string& path) {
    const std::string source = "the password file";
    const base::FileDescriptor file = openPasswordFile(path, source);
    return readFirstLine(file.get(), source);
}

std::string firstLine(std::string text) {
    if (text.starts_with(kByteOrderMark))
        text.erase(0, kByteOrderMark.size());
    if (const auto lineBreak = text.find('\n'); lineBreak != std::string::npos)
        text.resize(lineBreak);
    if (text.ends_with('\r'))
        text.pop_back();
    return text;
}

} // namespace

std::string readPassword(const std::optional<std::string>& passwordFile) {
    // The build's own setting is held to the same rule: the build makes the bundled database
    // through here, so a setting the rule refuses stops the build instead of slipping by.
    std::string password =
        !passwordFile ? std::string(ename::data_access::buildDatabasePassword())
        : *passwordFile == "-"
            ? firstLine(readFirstLine(kStandardInput, "the password from standard input"))
            : firstLine(readPasswordFile(*passwordFile));
    jet::checkedPassword(password);
    return password;
}

} // namespace enamedb
