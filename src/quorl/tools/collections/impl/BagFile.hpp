#pragma once

#include <quorl/system/impl/CheckedFile.hpp>
#include <quorl/tools/collections/impl/BagItemFile.hpp>

namespace quorl::core::tools::collections::impl
{

/// Writes a raw item file: one record after the other, and nothing else. Several threads may insert at once; the
/// items of one call stay together.
template <typename Item>
class BagFile : public BagItemFile<Item, system::impl::CheckedFile>
{
public:
    /// Replaces any file of that name by an empty one, or throws Exception.
    explicit BagFile(const std::string& path) : BagItemFile<Item, system::impl::CheckedFile>(path, "wb+")
    {
        this->getFile().appendOnly();
    }
};

} // namespace quorl::core::tools::collections::impl
