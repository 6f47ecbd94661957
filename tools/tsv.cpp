#include "tools/tsv.h"

#include "base/file_descriptor.h"
#include "base/quoted_input.h"
#include "base/unicode.h"
#include "jet/jet_table_model.h"
#include "tools/input_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <ostream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace enamedb {

namespace {

[[noreturn]] void fail(const std::string& source, std::size_t line, const std::string& what) {
    throw TsvError(base::shownInput(source) + ":" + std::to_string(line) + ": " + what);
}

std::string unescape(std::string_view field, const std::string& source, std::size_t line) {
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            out.push_back(field[i]);
            continue;
        }
        if (i + 1 == field.size())
            fail(source, line, "a backslash ends a field");
        switch (field[++i]) {
        case 't':
            out.push_back('\t');
            break;
        case 'n':
            out.push_back('\n');
            break;
        case 'r':
            out.push_back('\r');
            break;
        case '\\':
            out.push_back('\\');
            break;
        default:
            fail(source, line, "unknown escape " + base::quotedInput(field.substr(i - 1, 2), '\''));
        }
    }
    return out;
}

std::vector<std::string_view> splitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const auto tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

// Takes the text in pieces as it is read and keeps only the line not yet ended, so that a line
// that could never be stored is refused when it is met, not after it has filled the memory: the
// field being read may not outgrow the largest value, nor a line hold more fields than it may.
class TsvParser {
public:
    explicit TsvParser(std::string sourceName) : source_(std::move(sourceName)) {}

    void feed(std::string_view text) {
        while (!text.empty()) {
            const auto newline = text.find('\n');
            const std::string_view piece = text.substr(0, newline);
            watch(piece);
            if (newline == std::string_view::npos) {
                pending_.append(piece);
                return;
            }
            if (pending_.empty()) {
                takeLine(piece);
            } else {
                pending_.append(piece);
                takeLine(pending_);
                pending_.clear();
            }
            text.remove_prefix(newline + 1);
        }
    }

    TsvFile finish() {
        if (!pending_.empty())
            takeLine(pending_);
        if (!haveHeader_)
            throw TsvError(base::shownInput(source_) + ": no header line");
        return std::move(file_);
    }

private:
    std::size_t fieldLimit() const { return haveHeader_ ? file_.header.size() : jet::kMaxColumns; }

    // Follows the line being read: its tabs and the bytes of its last field so far.
    void watch(std::string_view piece) {
        std::size_t start = 0;
        for (auto tab = piece.find('\t'); tab != std::string_view::npos;
             tab = piece.find('\t', start)) {
            ++tabs_;
            fieldBytes_ = 0;
            start = tab + 1;
        }
        fieldBytes_ += piece.size() - start;
        const std::size_t line = lineNumber_ + 1;
        if (fieldBytes_ > kMaxTsvFieldBytes)
            fail(source_, line,
                 "a field longer than any value a database holds (" +
                     std::to_string(kMaxTsvFieldBytes) + " bytes)");
        if (tabs_ + 1 > fieldLimit()) {
            if (!haveHeader_)
                fail(source_, line,
                     "more than " + std::to_string(jet::kMaxColumns) +
                         " columns in the header; a table holds at most that many");
            fail(source_, line,
                 "more than " + std::to_string(file_.header.size()) +
                     " fields where the header has " + std::to_string(file_.header.size()));
        }
    }

    void takeLine(std::string_view line) {
        ++lineNumber_;
        tabs_ = 0;
        fieldBytes_ = 0;
        // Editors put a byte order mark before the first line; it is no part of the first
        // column's name, which would otherwise start with U+FEFF.
        if (lineNumber_ == 1 && line.starts_with("\xEF\xBB\xBF"))
            line.remove_prefix(3);
        // Files edited on Windows end their lines in CR LF; a CR that is data is written \r.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!base::isValidUtf8(line))
            fail(source_, lineNumber_, "not valid UTF-8");
        const auto fields = splitTabs(line);
        if (!haveHeader_) {
            for (const auto field : fields) {
                if (field.empty())
                    fail(source_, lineNumber_, "empty column name in the header");
                file_.header.push_back(unescape(field, source_, lineNumber_));
            }
            haveHeader_ = true;
            return;
        }
        if (fields.size() != file_.header.size())
            fail(source_, lineNumber_,
                 std::to_string(fields.size()) + " fields where the header has " +
                     std::to_string(file_.header.size()));
        TsvRecord record;
        record.line = lineNumber_;
        record.fields.reserve(fields.size());
        for (const auto field : fields) {
            if (field.empty())
                record.fields.emplace_back();
            else
                record.fields.emplace_back(unescape(field, source_, lineNumber_));
        }
        file_.records.push_back(std::move(record));
    }

    std::string source_;
    TsvFile file_;
    bool haveHeader_ = false;
    std::size_t lineNumber_ = 0; // lines taken so far
    std::string pending_;        // the line not yet ended
    std::size_t tabs_ = 0;       // of the line being read
    std::size_t fieldBytes_ = 0; // of its last field so far
};

} // namespace

TsvFile parseTsv(std::string_view text, const std::string& sourceName) {
    TsvParser parser(sourceName);
    parser.feed(text);
    return parser.finish();
}

TsvFile readTsvFile(const std::filesystem::path& path) {
    const std::string name = base::shownInput(path.string());
    const auto cannotRead = [&] {
        return TsvError("cannot read " + name + ": " + std::strerror(errno));
    };
    // Any readable file but a folder: a pipe such as the shell's <(...) is fine.
    const base::FileDescriptor file = openInputFile(path);
    if (!file.isOpen())
        throw cannotRead();
    struct stat status = {};
    if (::fstat(file.get(), &status) != 0)
        throw cannotRead();
    if (S_ISDIR(status.st_mode))
        throw TsvError(name + ": is a folder, not a TSV file");
    TsvParser parser(path.string());
    std::vector<char> buffer(1 << 16);
    while (true) {
        const auto n = ::read(file.get(), buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw cannotRead();
        if (n == 0)
            break;
        parser.feed(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
    }
    return parser.finish();
}

namespace {

// The escape of a character that needs one, or nullptr.
constexpr const char* escapeOf(char c) {
    switch (c) {
    case '\t':
        return "\\t";
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\\':
        return "\\\\";
    default:
        return nullptr;
    }
}

} // namespace

std::string escapeTsvField(std::string_view value) {
    std::ostringstream out;
    writeTsvField(out, value);
    return std::move(out).str();
}

void writeTsvField(std::ostream& out, std::string_view value) {
    // Runs without an escape go out whole.
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (const char* escape = escapeOf(value[i])) {
            out.write(value.data() + runStart, static_cast<std::streamsize>(i - runStart));
            out.write(escape, 2);
            runStart = i + 1;
        }
    }
    out.write(value.data() + runStart, static_cast<std::streamsize>(value.size() - runStart));
}

void escapeTsvFieldFrom(std::string& out, std::size_t start) {
    // Looked up by byte, since nearly every value has nothing to escape and is only looked over.
    static constexpr auto kEscaped = [] {
        std::array<bool, 256> escaped{};
        for (std::size_t b = 0; b < escaped.size(); ++b)
            escaped[b] = escapeOf(static_cast<char>(b)) != nullptr;
        return escaped;
    }();
    std::size_t escapes = 0;
    for (std::size_t i = start; i < out.size(); ++i)
        escapes += kEscaped[static_cast<unsigned char>(out[i])];
    if (escapes == 0)
        return;
    // Moved up from the end, each escape taking the one byte more it needs.
    std::size_t from = out.size();
    out.resize(out.size() + escapes);
    std::size_t to = out.size();
    while (from > start) {
        const char c = out[--from];
        if (const char* escape = escapeOf(c)) {
            out[--to] = escape[1];
            out[--to] = escape[0];
        } else {
            out[--to] = c;
        }
    }
}

std::size_t columnIndex(const TsvFile& tsv, const std::string& name,
                        const std::string& sourceName) {
    const auto found = std::find(tsv.header.begin(), tsv.header.end(), name);
    if (found == tsv.header.end())
        throw TsvError(base::shownInput(sourceName) + ":1: no column " +
                       base::quotedInput(name, '\''));
    return static_cast<std::size_t>(found - tsv.header.begin());
}

} // namespace enamedb
