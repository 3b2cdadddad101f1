#pragma once

#include <quorl/kmer/impl/KmerMinimizer.hpp>
#include <quorl/kmer/impl/ModelAbstract.hpp>
#include <quorl/system/Exception.hpp>

namespace quorl::core::kmer::impl
{

/// The usual order of m-mers: that of their values.
struct ComparatorMinimizer
{
    template <typename Type>
    bool operator()(const Type& a, const Type& b) const
    {
        return a < b;
    }
};

/// The model of k-mers as they are read, each with its minimizer: the smallest of its substrings of m nucleotides (its
/// m-mers) under a strict order. `Direct` is the ModelDirect of the span. ModelAbstract describes the two steps.
template <typename Direct, typename Comparator = ComparatorMinimizer>
class ModelMinimizer : public ModelAbstract<ModelMinimizer<Direct, Comparator>, KmerMinimizer<typename Direct::Type>>
{
public:
    using Type = typename Direct::Type;

    /// Throws Exception unless 0 < m < k < span.
    ModelMinimizer(std::size_t kmerSize, std::size_t minimizerSize)
        : ModelMinimizer::ModelAbstract(kmerSize), _kmerModel(kmerSize), _minimizerModel(minimizerSize)
    {
        if (minimizerSize == 0 || minimizerSize >= kmerSize)
            throw system::Exception("Bad values for kmer %zu and minimizer %zu", kmerSize, minimizerSize);
    }

    /// The model of the m-mers.
    const Direct& getMinimizerModel() const { return _minimizerModel; }

    template <typename Convert>
    void first(const char* buffer, KmerMinimizer<Type>& kmer, std::size_t start = 0) const
    {
        const std::size_t minimizerSize = _minimizerModel.getKmerSize();
        kmer._nbSlots = this->getKmerSize() - minimizerSize + 1;
        kmer._lastSlot = 0;
        _kmerModel.template first<Convert>(buffer, kmer._kmer, start);
        _minimizerModel.template first<Convert>(buffer, kmer._mmers[0], start);
        tools::misc::forEachCode<Convert>(buffer, start + minimizerSize, start + this->getKmerSize(),
                                          [&](std::uint8_t code) { pushMmer(code, kmer); });
        findMinimizer(kmer);
        kmer._changed = true;
    }

    template <typename Convert = void>
    void next(std::uint8_t code, KmerMinimizer<Type>& kmer) const
    {
        const Type before = kmer.minimizer().value();
        _kmerModel.next(code, kmer._kmer);
        pushMmer(code, kmer);

        // The new m-mer took the slot of the one that left. Only the loss of the minimizer calls for a search.
        if (kmer._lastSlot == kmer._minimizerSlot)
            findMinimizer(kmer);
        else if (Comparator()(kmer._mmers[kmer._lastSlot].value(), before))
            kmer._minimizerSlot = kmer._lastSlot;
        kmer._changed = kmer.minimizer().value() != before;
    }

private:
    /// Adds the m-mer that ends with this nucleotide to the ring.
    void pushMmer(std::uint8_t code, KmerMinimizer<Type>& kmer) const
    {
        const Type mmer = _minimizerModel.append(kmer._mmers[kmer._lastSlot].value(), code);
        kmer._lastSlot = kmer.slotAfter(kmer._lastSlot);
        kmer._mmers[kmer._lastSlot].set(mmer);
    }

    /// Looks at the m-mers from left to right, so that the leftmost wins a tie.
    static void findMinimizer(KmerMinimizer<Type>& kmer)
    {
        std::size_t best = kmer.slotAfter(kmer._lastSlot);
        for (std::size_t slot = best; slot != kmer._lastSlot;)
        {
            slot = kmer.slotAfter(slot);
            if (Comparator()(kmer._mmers[slot].value(), kmer._mmers[best].value()))
                best = slot;
        }
        kmer._minimizerSlot = best;
    }

    Direct _kmerModel;
    Direct _minimizerModel;
};

} // namespace quorl::core::kmer::impl
