/*
 * Cuts tokens out of a working copy in place, by putting a zero byte over the separator behind
 * each one. `first` renews that copy from the untouched text, so a walk can start over.
 */
#include <quorl/tools/misc/impl/TokenizerIterator.hpp>

#include <cstring>

namespace quorl::core::tools::misc::impl
{

TokenizerIterator::TokenizerIterator(const char* text, const char* separators)
    : _separators(separators), _text(text != nullptr ? text : "")
{
}

void TokenizerIterator::first()
{
    _cutText = _text;
    _cursor = _cutText.data();
    next();
}

void TokenizerIterator::next()
{
    _token = tok_r(nullptr, _separators.c_str(), &_cursor);
}

char* TokenizerIterator::tok_r(char* text, const char* separators, char** cursor)
{
    char* token = text != nullptr ? text : *cursor;
    *cursor = nullptr;
    if (token == nullptr)
        return nullptr;

    // With "," as the separator, ",,a,b" gives "a" and then "b".
    token += std::strspn(token, separators);
    if (*token == '\0')
        return nullptr;

    if (char* const separator = std::strpbrk(token, separators))
    {
        *separator = '\0';
        *cursor = separator + 1;
    }
    return token;
}

} // namespace quorl::core::tools::misc::impl
