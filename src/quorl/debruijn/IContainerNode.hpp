#pragma once

#include <quorl/system/Exception.hpp>
#include <quorl/tools/collections/Container.hpp>

#include <algorithm>
#include <initializer_list>

namespace quorl::core::debruijn
{

/// Tells whether a canonical k-mer is a node of a graph. The answer can be relied on only for solid k-mers and their
/// neighbours. A container never changes, so any number of threads may ask it.
template <typename Item>
class IContainerNode : public tools::collections::Container<Item>
{
protected:
    /// Throws Exception when one of the filters and sets is null.
    static void requirePieces(std::initializer_list<const tools::collections::Container<Item>*> pieces)
    {
        if (std::ranges::find(pieces, nullptr) != pieces.end())
            throw system::Exception("a node container lacks one of its filters or sets");
    }
};

} // namespace quorl::core::debruijn
