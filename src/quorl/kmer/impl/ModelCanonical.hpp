#pragma once

#include <quorl/kmer/impl/KmerCanonical.hpp>
#include <quorl/kmer/impl/ModelAbstract.hpp>

namespace quorl::core::kmer::impl
{

/// The model in which a k-mer and its reverse complement have one value. ModelAbstract describes the two steps.
template <typename Type>
class ModelCanonical : public ModelAbstract<ModelCanonical<Type>, KmerCanonical<Type>>
{
public:
    /// Throws Exception unless the size is below the span.
    explicit ModelCanonical(std::size_t kmerSize) : ModelCanonical::ModelAbstract(kmerSize) {}

    template <typename Convert>
    void first(const char* buffer, KmerCanonical<Type>& kmer, std::size_t start = 0) const
    {
        const Type forward = this->template readValue<Convert>(buffer, start);
        kmer.set(forward, this->reverse(forward));
    }

    template <typename Convert = void>
    [[gnu::always_inline]] void next(std::uint8_t code, KmerCanonical<Type>& kmer) const
    {
        kmer.set(this->append(kmer.forward(), code), this->appendToReverse(kmer.revcomp(), code));
    }
};

} // namespace quorl::core::kmer::impl
