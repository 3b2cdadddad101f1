#pragma once

#include <quorl/kmer/impl/KmerDirect.hpp>

#include <array>
#include <cstddef>

namespace quorl::core::kmer::impl
{

template <typename Model, typename Comparator>
class ModelMinimizer;

/// A k-mer as it is read, with its minimizer. Only a ModelMinimizer fills it.
template <typename Type>
class KmerMinimizer
{
public:
    const Type& value() const { return _kmer.value(); }

    /// The smallest m-mer of the k-mer; the leftmost of several.
    const KmerDirect<Type>& minimizer() const { return _mmers[_minimizerSlot]; }

    /// Where the minimizer starts in the k-mer, from 0.
    std::size_t position() const
    {
        return (_minimizerSlot > _lastSlot ? _minimizerSlot : _minimizerSlot + _nbSlots) - _lastSlot - 1;
    }

    /// True for the first k-mer of a sequence, and when the minimizer's value is not that of the k-mer before.
    bool hasChanged() const { return _changed; }

private:
    template <typename Model, typename Comparator>
    friend class ModelMinimizer;

    std::size_t slotAfter(std::size_t slot) const { return slot + 1 < _nbSlots ? slot + 1 : 0; }

    KmerDirect<Type> _kmer;

    /// The m-mers of the k-mer, as a ring in the first `_nbSlots` slots: the leftmost follows the one in `_lastSlot`.
    std::array<KmerDirect<Type>, Type::NB_BITS / 2> _mmers;
    std::size_t _minimizerSlot = 0;
    std::size_t _lastSlot = 0;
    std::size_t _nbSlots = 1;
    bool _changed = false;
};

} // namespace quorl::core::kmer::impl
