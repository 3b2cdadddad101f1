#pragma once

#include <Support.hpp>

#include <zlib.h>

#include <string>

namespace quorl::tests
{

/// One gzip member, made by zlib alone. It passes through the file "member" in the working directory.
inline std::string gzipped(const std::string& text)
{
    const gzFile file = gzopen("member", "wb");
    CPPUNIT_ASSERT(file != nullptr);
    gzfwrite(text.data(), 1, text.size(), file);
    CPPUNIT_ASSERT_EQUAL(Z_OK, gzclose(file));
    return readFile("member");
}

} // namespace quorl::tests
