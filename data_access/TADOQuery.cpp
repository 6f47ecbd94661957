#include "data_access/TADOQuery.h"

#include "data_access/TADOConnection.h"
#include "data_access/exceptions.h"

#include <stdexcept>

namespace ename::data_access {

TADOQuery::TADOQuery(QString name) : name_(std::move(name)) {
    sql_.OnChanging = [this] { Close(); };
    sql_.OnChange = [this] { commandText_ = sql_.Text(); };
}

TADOQuery::~TADOQuery() {
    Close();
    if (OnDestroy)
        OnDestroy(name_);
}

void TADOQuery::setConnection(TADOConnection* connection) {
    Close();
    connection_ = connection;
}

void TADOQuery::Open() {
    if (Active())
        return;
    if (!connection_)
        throw EDatabaseError(
            QStringLiteral("%1: Missing Connection or ConnectionString").arg(name_));
    result_ = connection_->Execute(commandText_, commandTimeout_);
    row_ = 0;
    eof_ = !result_->hasRow(0);
}

void TADOQuery::Close() {
    result_.reset();
    row_ = 0;
    eof_ = false;
}

void TADOQuery::requireActive() const {
    if (!result_)
        throw EDatabaseError(
            QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(name_));
}

int TADOQuery::MoveBy(int n) {
    requireActive();
    int moved = 0;
    while (moved < n && !eof_) {
        if (!result_->hasRow(row_ + 1)) {
            eof_ = true;
            break;
        }
        ++row_;
        ++moved;
    }
    return moved;
}

QString TADOQuery::FieldText(const QString& fieldName) const {
    return FieldTextAt(FieldIndex(fieldName));
}

int TADOQuery::FieldIndex(const QString& fieldName) const {
    requireActive();
    const auto& names = result_->fieldNames;
    for (qsizetype c = 0; c < names.size(); ++c)
        if (names[c].compare(fieldName, Qt::CaseInsensitive) == 0)
            return static_cast<int>(c);
    throw EDatabaseError::fieldNotFound(name_, fieldName);
}

QStringList TADOQuery::FieldNames() const {
    requireActive();
    return result_->fieldNames;
}

const std::vector<FieldType>& TADOQuery::FieldTypes() const {
    requireActive();
    return result_->fieldTypes;
}

QString TADOQuery::FieldTextAt(int index) const {
    requireActive();
    if (!result_->hasRow(row_))
        return QString();
    if (index < 0 || index >= result_->fieldNames.size())
        throw std::out_of_range("no column of that index");
    return result_->rows->value(row_, static_cast<std::size_t>(index));
}

void TADOQuery::AppendFieldUtf8At(int index, std::string& out) const {
    requireActive();
    if (!result_->hasRow(row_))
        return;
    if (index < 0 || index >= result_->fieldNames.size())
        throw std::out_of_range("no column of that index");
    result_->rows->appendUtf8(row_, static_cast<std::size_t>(index), out);
}

} // namespace ename::data_access
