#pragma once

// The failures that reach the user's error box. Every layer of the program raises these; the
// application's handler boundary shows message().

#include <QString>
#include <cstdint>
#include <exception>
#include <string>

namespace ename::data_access {

class Exception : public std::exception {
public:
    explicit Exception(QString message);
    const QString& message() const { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    QString message_;
    std::string utf8_;
};

// A failure inside the data-access layer, carrying the provider's description.
class EOleException : public Exception {
public:
    EOleException(QString description, std::int32_t errorCode, QString source);
    const QString& source() const { return source_; }
    const QString& description() const { return description_; }

    // What the user reads: the description less trailing blanks, control characters and full
    // stops; without one, "OLE error %.8x".
    static QString messageFor(const QString& description, std::int32_t errorCode);

private:
    QString source_;
    QString description_;
};

// An error a data component raises itself, its message prefixed with the component's name.
class EDatabaseError : public Exception {
public:
    using Exception::Exception;
    // "ADOQuery1: Field 'mean' not found"
    static EDatabaseError fieldNotFound(const QString& componentName, const QString& fieldName);
};

} // namespace ename::data_access
