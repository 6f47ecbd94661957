#include "tests/data/list_files.h"

#include "base/unicode.h"
#include "tests/data/list_text.h"
#include "tools/tsv.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

#ifndef ENAME_DATA_DIR
#error "ENAME_DATA_DIR must be defined as the absolute path of the data folder"
#endif

namespace ename::data_check {

namespace {

// 1 to this, the dated names' share.
constexpr std::uint64_t kDatedRatio = 4;

const enamedb::NamePopularity& birthsIn(const std::string& fileName) {
    static std::map<std::string, enamedb::NamePopularity> cache;
    auto found = cache.find(fileName);
    if (found == cache.end()) {
        const std::string file = (std::filesystem::path(ENAME_DATA_DIR) / fileName).string();
        found = cache
                    .emplace(fileName,
                             enamedb::NamePopularity::fromTsv(enamedb::readTsvFile(file), file))
                    .first;
    }
    return found->second;
}

// The lists are taken line by line as bytes, not through enamedb's TSV reader:
// that reader drops a CR, reads a backslash as an escape and stops at the
// first bad line, and these are the faults the line check is there to name,
// every one of them.
NameList readNameList(const std::string& fileName, std::size_t fieldCount) {
    NameList list;
    list.fileName = fileName;
    list.fieldCount = fieldCount;
    std::ifstream in(std::filesystem::path(ENAME_DATA_DIR) / fileName, std::ios::binary);
    if (!in)
        return list;
    list.opened = true;
    std::ostringstream content;
    content << in.rdbuf();
    std::string_view rest = content.view();
    if (rest.empty())
        return list;
    // A final line end does not start another line.
    if (rest.back() == '\n')
        rest.remove_suffix(1);
    std::size_t number = 0;
    for (std::string_view text : splitOn(rest, '\n')) {
        Line line;
        line.number = ++number;
        line.text = std::string(text);
        for (std::string_view field : splitOn(text, '\t'))
            line.fields.emplace_back(field);
        line.utf8 = base::isValidUtf8(text);
        list.lines.push_back(std::move(line));
    }
    return list;
}

} // namespace

// The name is taken by value: the list lives in the cache, not in the argument, which GCC 14
// would otherwise suspect of dangling.
const NameList& load(std::string_view fileName, std::size_t fieldCount) {
    static std::map<std::string, NameList, std::less<>> cache;
    auto found = cache.find(fileName);
    if (found == cache.end())
        found =
            cache.emplace(std::string(fileName), readNameList(std::string(fileName), fieldCount))
                .first;
    return found->second;
}

// A misplaced tab or CR can be seen in the message; printing the bytes of a line that is not
// UTF-8 raw would garble the log instead of pointing at the fault.
std::string shown(std::string_view row) {
    if (row.empty())
        return "(empty line)";
    const bool utf8 = base::isValidUtf8(row);
    std::string out;
    for (char c : row) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (!utf8 && byte >= 0x80) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        } else {
            out += c;
        }
    }
    return out;
}

void Faults::add(const Line& line, const std::string& problem) {
    if (++count_ > shownAtMost_)
        return;
    ADD_FAILURE() << list_.fileName << ":" << line.number << ": " << problem
                  << "\n  row: " << shown(line.text);
}

Faults::~Faults() {
    if (count_ > shownAtMost_) {
        ADD_FAILURE() << list_.fileName << ": " << count_ - shownAtMost_
                      << " more such faults not shown (" << count_ << " in all)";
    }
}

std::string inQuotes(std::string_view text) {
    // Appended piece by piece: GCC 12 at -O3 takes `"\"" + std::string(text)` for an overlapping
    // copy (-Wrestrict, its bug 105329), which -Werror makes a failed Release build.
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.append(1, '"').append(text).append(1, '"');
    return quoted;
}

std::vector<const Line*> NameList::wellFormedRows() const {
    std::vector<const Line*> rows;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].utf8 && lines[i].fields.size() == fieldCount)
            rows.push_back(&lines[i]);
    }
    return rows;
}

std::vector<CompanionRow> readCompanion(const std::string& fileName) {
    std::vector<CompanionRow> rows;
    const enamedb::TsvFile tsv =
        enamedb::readTsvFile(std::filesystem::path(ENAME_DATA_DIR) / fileName);
    for (const enamedb::TsvRecord& record : tsv.records) {
        CompanionRow row{record.line, {}};
        for (const auto& field : record.fields)
            row.fields.push_back(field.value_or(std::string()));
        rows.push_back(std::move(row));
    }
    return rows;
}

const enamedb::NamePopularity& births() {
    return birthsIn("popularity.tsv");
}

const enamedb::NamePopularity& parentsBirths() {
    return birthsIn("popularity-1945-1964.tsv");
}

enamedb::Sex sexOf(const std::string& fileName) {
    return fileName == "enamem.tsv" ? enamedb::Sex::Male : enamedb::Sex::Female;
}

std::string tableOf(const std::string& fileName) {
    return fileName.substr(0, fileName.find('.'));
}

std::string otherList(const std::string& fileName) {
    return fileName == "enamem.tsv" ? "enamef.tsv" : "enamem.tsv";
}

bool isDated(const std::string& name, enamedb::Sex sex) {
    return births().births(name, sex) * kDatedRatio < parentsBirths().births(name, sex);
}

bool isRare(const std::string& name, enamedb::Sex sex) {
    return births().births(name, sex) == 0 && parentsBirths().births(name, sex) == 0;
}

std::string readmeItem(std::string_view section, const std::string& table) {
    const std::string prefix = "- `" + table + "`: ";
    const std::string heading = " " + std::string(section);
    std::string item;
    bool inSection = false;
    bool inItem = false;
    for (const Line& line : load("README.md").lines) {
        if (line.text.starts_with("#"))
            inSection = line.text.ends_with(heading);
        inItem =
            inSection && (line.text.starts_with(prefix) || (inItem && line.text.starts_with(" ")));
        if (inItem)
            item += line.text.substr(line.text.starts_with(prefix) ? prefix.size() : 0) + " ";
    }
    return item;
}

std::set<std::string> classicsKept(const std::string& table) {
    const std::string item = readmeItem("Classics kept", table);
    std::set<std::string> names;
    for (std::string_view name : splitOn(item, ',')) {
        while (name.starts_with(' '))
            name.remove_prefix(1);
        while (name.ends_with(' ') || name.ends_with('.'))
            name.remove_suffix(1);
        if (!name.empty())
            names.emplace(name);
    }
    return names;
}

void ListTest::SetUp() {
    list_ = &load(GetParam());
    ASSERT_TRUE(list_->opened) << "cannot read " << ENAME_DATA_DIR << "/" << GetParam();
    ASSERT_FALSE(list_->lines.empty()) << GetParam() << " is empty";
}

std::string listTestName(const ::testing::TestParamInfo<const char*>& paramInfo) {
    return tableOf(paramInfo.param);
}

} // namespace ename::data_check
