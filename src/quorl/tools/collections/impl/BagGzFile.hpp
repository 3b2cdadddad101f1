#pragma once

#include <quorl/tools/collections/impl/BagItemFile.hpp>
#include <quorl/tools/collections/impl/GzWriter.hpp>

namespace quorl::core::tools::collections::impl
{

/// Writes the content of a raw item file as gzip data, at the fastest level. Each flush ends a gzip member. One thread
/// at a time may use it.
template <typename Item>
class BagGzFile : public BagItemFile<Item, GzWriter>
{
    static_assert(IS_OWN_RECORD<Item>);

public:
    /// Replaces any file of that name by an empty one, or throws Exception.
    explicit BagGzFile(const std::string& path) : BagItemFile<Item, GzWriter>(path, "wb1") {}
};

} // namespace quorl::core::tools::collections::impl
