#pragma once

#include <quorl/tools/designpattern/Iterator.hpp>

#include <string>

namespace quorl::core::tools::misc::impl
{

/// Yields the pieces of a text that lie between separator characters. No token is empty, and each stays valid until
/// the next `first`.
class TokenizerIterator : public dp::Iterator<char*>
{
public:
    /// Copies the text. A null text has no token.
    TokenizerIterator(const char* text, const char* separators);

    TokenizerIterator(const TokenizerIterator&) = delete;
    TokenizerIterator& operator=(const TokenizerIterator&) = delete;

    void first() override;
    void next() override;
    bool isDone() override { return _token == nullptr; }
    char*& item() override { return _token; }

    /// Cuts the first token out of `text` in place, or with a null text the one at the cursor, and leaves the cursor
    /// behind it. Returns null when no token is left.
    static char* tok_r(char* text, const char* separators, char** cursor);

private:
    std::string _separators;
    std::string _text;
    std::string _cutText;
    char* _token = nullptr;
    char* _cursor = nullptr;
};

} // namespace quorl::core::tools::misc::impl
