#pragma once

#include <stdexcept>
#include <string>

namespace enamedb {

// An output that did not take what was written to it: a full disk, a closed descriptor, a
// reader gone. main tells it as "enamedb: writing failed: ..." and exits with 1, whatever the
// command would have returned.
class WriteFailure : public std::runtime_error {
public:
    explicit WriteFailure(const std::string& reason)
        : std::runtime_error("writing failed: " + reason) {}
};

} // namespace enamedb
