/*
 * Ties the k-mer value, its count and the models to one integer type chosen by the span, so that
 * code templated on a span needs only this struct to name them.
 */
#pragma once

#include <quorl/kmer/impl/Count.hpp>
#include <quorl/kmer/impl/ModelCanonical.hpp>
#include <quorl/kmer/impl/ModelDirect.hpp>
#include <quorl/kmer/impl/ModelMinimizer.hpp>
#include <quorl/tools/math/LargeInt.hpp>

#include <cstddef>

namespace quorl::core::kmer::impl
{

/// The types that serve the k-mer sizes below a span of 32, 64, 96 or 128 nucleotides.
template <std::size_t span>
struct Kmer
{
    // The number of words is span / 32, at two bits a nucleotide: 96 gives three. The division
    // would drop a remainder, so 40 would get the single word of 32.
    static_assert(span % 32 == 0, "a span is a whole number of words");

    /// The value of a k-mer.
    using Type = tools::math::LargeInt<span / 32>;

    using Count = impl::Count<Type>;

    using KmerDirect = impl::KmerDirect<Type>;
    using KmerCanonical = impl::KmerCanonical<Type>;
    using KmerMinimizer = impl::KmerMinimizer<Type>;

    template <typename Model, typename KmerOfModel>
    using ModelAbstract = impl::ModelAbstract<Model, KmerOfModel>;

    using ModelDirect = impl::ModelDirect<Type>;
    using ModelCanonical = impl::ModelCanonical<Type>;

    using ComparatorMinimizer = impl::ComparatorMinimizer;

    template <typename Direct = ModelDirect, typename Comparator = ComparatorMinimizer>
    using ModelMinimizer = impl::ModelMinimizer<Direct, Comparator>;
};

} // namespace quorl::core::kmer::impl
