#pragma once

#include <quorl/kmer/impl/KmerDirect.hpp>
#include <quorl/kmer/impl/ModelAbstract.hpp>

namespace quorl::core::kmer::impl
{

/// The model of k-mers as they are read. ModelAbstract describes the two steps.
template <typename Type>
class ModelDirect : public ModelAbstract<ModelDirect<Type>, KmerDirect<Type>>
{
public:
    /// Throws Exception unless the size is below the span.
    explicit ModelDirect(std::size_t kmerSize) : ModelDirect::ModelAbstract(kmerSize) {}

    template <typename Convert>
    void first(const char* buffer, KmerDirect<Type>& kmer, std::size_t start = 0) const
    {
        kmer.set(this->template readValue<Convert>(buffer, start));
    }

    template <typename Convert = void>
    [[gnu::always_inline]] void next(std::uint8_t code, KmerDirect<Type>& kmer) const
    {
        kmer.set(this->append(kmer.value(), code));
    }
};

} // namespace quorl::core::kmer::impl
