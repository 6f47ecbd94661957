#pragma once

// The connection component: where the names come from and whether the file is open. It
// connects synchronously and only reads.

#include "data_access/connection_string.h"
#include "data_access/record_set.h"

#include <QString>
#include <functional>
#include <memory>
#include <utility>

namespace ename::data_access {

class JetProvider;
class LibMdb;

enum TConnectMode { cmUnknown, cmRead, cmWrite, cmReadWrite, cmShareDenyNone };
enum TCursorLocation { clUseServer, clUseClient };

class TADOConnection {
public:
    // Loads the data-access library; throws EOleException ("Error creating object. ...") when
    // it cannot, as creating the platform's connection object would.
    explicit TADOConnection(QString name = QStringLiteral("ADOConnection1"));
    ~TADOConnection();
    TADOConnection(const TADOConnection&) = delete;
    TADOConnection& operator=(const TADOConnection&) = delete;

    const QString& Name() const { return name_; }

    bool LoginPrompt() const { return loginPrompt_; }
    void setLoginPrompt(bool on) { loginPrompt_ = on; }
    const QString& Provider() const { return provider_; }
    void setProvider(const QString& provider) { provider_ = provider; }
    // The description as its text, made from the data it was given.
    QString ConnectionString() const { return connectionString(description_); }
    // Takes effect at the next connect, which hands the description to the provider as it is.
    void setConnectionString(ConnectionDescription description) {
        description_ = std::move(description);
    }
    bool KeepConnection() const { return keepConnection_; }
    int ConnectionTimeout() const { return connectionTimeout_; }
    TConnectMode Mode() const { return mode_; }
    TCursorLocation CursorLocation() const { return cursorLocation_; }

    bool Connected() const { return database_ != nullptr; }
    // Throws EOleException with the provider's message; a failed connect leaves it closed.
    void Open();
    void Close();

    // Runs a command, connecting first if needed, into a client-side result; commandTimeout
    // in seconds, 0 for none.
    RecordSet Execute(const QString& commandText, int commandTimeout = 30);
    // The user tables of the database, connecting first if needed.
    QStringList GetTableNames();

    // Observes destruction, so that tests can check the order in which components go.
    std::function<void(const QString& name)> OnDestroy;

private:
    QString name_;
    const LibMdb* lib_;
    bool loginPrompt_ = true;
    QString provider_;
    ConnectionDescription description_;
    bool keepConnection_ = true;
    int connectionTimeout_ = 15;
    TConnectMode mode_ = cmUnknown;
    TCursorLocation cursorLocation_ = clUseClient;
    std::unique_ptr<JetProvider> database_;
};

} // namespace ename::data_access
