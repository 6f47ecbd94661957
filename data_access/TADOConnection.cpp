#include "data_access/TADOConnection.h"

#include "data_access/jet_provider.h"
#include "data_access/select_statement.h"

namespace ename::data_access {

TADOConnection::TADOConnection(QString name) : name_(std::move(name)), lib_(readerLibrary()) {
    // Made with the window, used at its first click: what a statement costs only once is
    // paid here, with the loading of the library.
    prepareSelectStatements();
}

TADOConnection::~TADOConnection() {
    Close();
    if (OnDestroy)
        OnDestroy(name_);
}

void TADOConnection::Open() {
    if (database_)
        return;
    database_ = JetProvider::open(lib_, description_, std::chrono::seconds(connectionTimeout_));
}

void TADOConnection::Close() {
    database_.reset();
}

RecordSet TADOConnection::Execute(const QString& commandText, int commandTimeout) {
    Open();
    return database_->execute(commandText, std::chrono::seconds(commandTimeout));
}

QStringList TADOConnection::GetTableNames() {
    Open();
    return database_->tableNames();
}

} // namespace ename::data_access
