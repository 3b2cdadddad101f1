#pragma once

#include <quorl/debruijn/IContainerNode.hpp>

namespace quorl::core::debruijn::impl
{

/// The Bloom filter of the solid k-mers without its critical false positives.
template <typename Item>
class ContainerNode : public IContainerNode<Item>, public system::SmartPointer
{
public:
    using Piece = tools::collections::Container<Item>;

    /// Holds both. Throws Exception when one is null.
    ContainerNode(Piece* bloom, Piece* falsePositives) : _bloom(bloom), _falsePositives(falsePositives)
    {
        this->requirePieces({bloom, falsePositives});
    }

    bool contains(const Item& item) override { return _bloom->contains(item) && !_falsePositives->contains(item); }

protected:
    explicit ContainerNode(Piece* bloom) : _bloom(bloom) { this->requirePieces({bloom}); }

    Ref<Piece> _bloom;

private:
    Ref<Piece> _falsePositives;
};

/// The Bloom filter alone, whose false positives pass for nodes.
template <typename Item>
class ContainerNodeNoCFP final : public ContainerNode<Item>
{
public:
    /// Holds the filter. Throws Exception when it is null.
    explicit ContainerNodeNoCFP(tools::collections::Container<Item>* bloom) : ContainerNode<Item>(bloom) {}

    bool contains(const Item& item) override { return this->_bloom->contains(item); }
};

} // namespace quorl::core::debruijn::impl
