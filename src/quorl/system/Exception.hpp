#pragma once

#include <quorl/system/Format.hpp>

#include <list>
#include <string>

namespace quorl::core::system
{

/// The library's failure. It is thrown by value and derives from no standard exception.
///
/// A message is never cut: most name a file before the reason, and a long name would push the reason out.
class Exception
{
public:
    Exception() = default;
    explicit Exception(const char* format, ...) QUORL_PRINTF(2, 3);

    const char* getMessage() const { return _message.c_str(); }

protected:
    std::string _message;
};

/// The failure of a system call: the message is followed by the text of the current `errno`, in parentheses.
class ExceptionErrno : public Exception
{
public:
    explicit ExceptionErrno(const char* format, ...) QUORL_PRINTF(2, 3);
};

/// An operation that is declared but not offered.
class ExceptionNotImplemented : public Exception
{
public:
    ExceptionNotImplemented() : Exception("NOT IMPLEMENTED") {}
};

/// Several failures in one message, each followed by a newline.
class ExceptionComposite : public Exception
{
public:
    explicit ExceptionComposite(const std::list<Exception>& exceptions);
};

/// Whatever is being handled, as an Exception with its text. Call it only inside a `catch` block.
Exception currentException();

/// Prints a failure that cannot be thrown, such as one that a destructor meets, as one line on the standard error.
void reportUnthrown(const Exception& failure);

/// The system's text for an error number.
std::string errorText(int errorNumber);

} // namespace quorl::core::system
