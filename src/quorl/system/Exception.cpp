/*
 * Builds the messages of the library's exceptions and turns whatever a handler has caught into an
 * Exception. currentException() gives code that must not throw a value that it can keep or pass to
 * reportUnthrown().
 */
#include <quorl/system/Exception.hpp>

#include <cerrno>
#include <exception>
#include <iostream>
#include <system_error>

namespace quorl::core::system
{

Exception::Exception(const char* format, ...)
{
    QUORL_FORMAT_ARGUMENTS(_message, format, NO_LIMIT);
}

ExceptionErrno::ExceptionErrno(const char* format, ...)
{
    // Formatting allocates, which may change errno.
    const int errorNumber = errno;
    QUORL_FORMAT_ARGUMENTS(_message, format, NO_LIMIT);
    _message += " (" + errorText(errorNumber) + ")";
}

ExceptionComposite::ExceptionComposite(const std::list<Exception>& exceptions)
{
    for (const Exception& exception : exceptions)
        _message.append(exception.getMessage()).push_back('\n');
}

Exception currentException()
{
    try
    {
        // Throws the handled exception again just to sort it by type. With none being handled,
        // this would end the program.
        throw;
    }
    catch (const Exception& exception)
    {
        // The copy keeps the message but loses a derived type such as ExceptionErrno.
        return exception;
    }
    catch (const std::exception& exception)
    {
        // The text goes in as an argument, so that a percent sign in it is not read as a format.
        return Exception("%s", exception.what());
    }
    catch (const std::string& text)
    {
        return Exception("%s", text.c_str());
    }
    catch (const char* text)
    {
        return Exception("%s", text);
    }
    catch (...)
    {
        return Exception("unknown exception");
    }
}

void reportUnthrown(const Exception& failure)
{
    std::cerr << "quorl: " + std::string(failure.getMessage()) + "\n";
}

std::string errorText(int errorNumber)
{
    return std::generic_category().message(errorNumber);
}

} // namespace quorl::core::system
