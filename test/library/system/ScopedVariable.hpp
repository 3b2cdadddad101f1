#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace quorl::tests
{

/// Sets an environment variable, or with a null value unsets it, while it lives.
class ScopedVariable
{
public:
    ScopedVariable(const char* name, const char* value) : _name(name)
    {
        if (const char* before = std::getenv(name))
            _before = before;
        set(value);
    }

    ~ScopedVariable() { set(_before ? _before->c_str() : nullptr); }

    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    void set(const char* value) const
    {
        if (value != nullptr)
            setenv(_name, value, 1);
        else
            unsetenv(_name);
    }

    const char* _name;
    std::optional<std::string> _before;
};

} // namespace quorl::tests
