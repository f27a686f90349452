#pragma once

#include <stdexcept>
#include <string>

// The program's own exception family. Every handler guard shows an Exception's
// message in the standard exception box and lets the program go on.
namespace talvern {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// The system refused a resource the program needs (a timer, for instance).
class EOutOfResources : public Exception {
    using Exception::Exception;
};

// A file or folder could not be found, entered or opened.
class EInOutError : public Exception {
    using Exception::Exception;
};

// A registry value could not be read or written.
class ERegistryException : public Exception {
    using Exception::Exception;
};

} // namespace talvern
