#pragma once

#include <exception>
#include <stdexcept>

namespace tav::state {

// A fault in the code rather than in the data or the environment: retrying cannot help.
class ProgrammingError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// True for ProgrammingError and the standard library's own fault kinds (logic_error and its family,
// bad casts, bad optional/variant/function accesses); false for everything else, tav::Error included.
bool isProgrammingFault(const std::exception_ptr& error);

}  // namespace tav::state
