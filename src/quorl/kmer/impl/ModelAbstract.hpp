#pragma once

#include <quorl/system/Exception.hpp>
#include <quorl/system/SmartPointer.hpp>
#include <quorl/tools/designpattern/impl/VectorIterator.hpp>
#include <quorl/tools/math/LargeInt.hpp>
#include <quorl/tools/misc/Data.hpp>
#include <quorl/tools/misc/Nucleotides.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace quorl::core::kmer::impl
{

using tools::misc::ConvertASCII;
using tools::misc::ConvertBinary;
using tools::misc::ConvertInteger;

/// The base of the k-mer models, which cut nucleotides into k-mers of one size. A model never changes, so threads may
/// share it. Whatever takes an encoding throws Exception for an unknown one.
///
/// `Model` is the derived class, whose two steps are called directly so that they are inlined into every loop:
/// - `first<Convert>(buffer, kmer, start = 0)` makes the k-mer that begins at the nucleotide `start`;
/// - `next(code, kmer)` moves the k-mer one nucleotide to the right. It accepts a converter like `first`, but needs
///   none: the code, from 0 to 3, is converted already.
template <typename Model, typename KmerOfModel>
class ModelAbstract : public system::SmartPointer
{
public:
    using Data = tools::misc::Data;

    /// What the model yields, and the integer that holds its value.
    using KmerType = KmerOfModel;
    using Type = std::remove_cvref_t<decltype(KmerType().value())>;

    class Iterator;

    std::size_t getKmerSize() const { return _kmerSize; }

    /// The bytes of a k-mer value.
    std::size_t getMemorySize() const { return sizeof(Type); }

    /// The 2k bits that a k-mer value may have set.
    const Type& getMask() const { return _mask; }

    /// The letters of a k-mer value.
    std::string toString(const Type& value) const { return value.toString(_kmerSize); }

    /// The reverse complement of a k-mer value.
    Type reverse(const Type& value) const { return revcomp(value, _kmerSize); }

    /// The value that follows when a nucleotide enters on the right.
    [[gnu::always_inline]] Type append(const Type& value, std::uint8_t code) const
    {
        return ((value << 2) | code) & _mask;
    }

    /// The same step seen from the other strand: `reverse(append(value, code))`, worked out from `reverse(value)`.
    [[gnu::always_inline]] Type appendToReverse(const Type& reversed, std::uint8_t code) const
    {
        return (reversed >> 2) | _leadingComplements[code];
    }

    /// The k-mer at the start of a buffer, which must hold k nucleotides.
    KmerType codeSeed(const char* buffer, Data::Encoding_e encoding) const
    {
        KmerType kmer;
        execute(encoding, [&]<typename Convert>(Convert) { model().template first<Convert>(buffer, kmer); });
        return kmer;
    }

    /// The k-mer that follows when a letter enters on the right.
    KmerType codeSeedNext(KmerType kmer, char letter) const
    {
        model().next(ConvertASCII::get(&letter, 0), kmer);
        return kmer;
    }

    /// The k-mer that begins at a nucleotide of the data. Throws Exception when fewer than k are left from there.
    KmerType getKmer(const Data& data, std::size_t position) const
    {
        KmerType kmer;
        execute(data.getEncoding(),
                [&]<typename Convert>(Convert)
                {
                    if (position >= countKmers(data))
                        throw system::Exception("no kmer of size %zu at position %zu of %zu nucleotides", _kmerSize,
                                                position, data.size());
                    model().template first<Convert>(data.getBuffer(), kmer, position);
                });
        return kmer;
    }

    /// Calls `functor(kmer, position)` for each k-mer of the data, in order; the k-mer is valid during the call only.
    /// Returns false when the data is shorter than k.
    template <typename Functor>
    bool iterate(const Data& data, Functor&& functor) const
    {
        return execute(data.getEncoding(),
                       [&]<typename Convert>(Convert) { return iterateAs<Convert>(data, functor); });
    }

    /// Replaces the content of the vector by the k-mers of the data. For data shorter than k it returns false and
    /// leaves the vector as it was.
    bool build(const Data& data, std::vector<KmerType>& kmers) const
    {
        const std::size_t count = countKmers(data);
        if (count == 0)
            return false;

        kmers.resize(count);
        return iterate(data,
                       [slots = kmers.data()](const KmerType& kmer, std::size_t position) { slots[position] = kmer; });
    }

    /// Calls the functor with the canonical values of the eight neighbours of a k-mer value: the successors by A, C, T
    /// and G, in turns with the predecessors by T, G, A and C.
    template <typename Functor>
    void iterateNeighbors(const Type& value, Functor&& functor) const
    {
        const Type forward = value & _mask;
        const Type reversed = reverse(value);
        for (std::uint8_t code = 0; code < 4; ++code)
        {
            functor(smallerOf(append(forward, code), appendToReverse(reversed, code)));
            functor(smallerOf(append(reversed, code), appendToReverse(forward, code)));
        }
    }

    /// Calls the functor with the converter of an encoding.
    template <typename Functor>
    static decltype(auto) execute(Data::Encoding_e encoding, Functor&& functor)
    {
        return tools::misc::withConverter(encoding, std::forward<Functor>(functor));
    }

protected:
    /// Throws Exception unless the size is below the span.
    explicit ModelAbstract(std::size_t kmerSize) : _kmerSize(kmerSize)
    {
        if (kmerSize >= Type::NB_BITS / 2)
            throw system::Exception("Type '%s' has too low precision (%zu bits) for the required %zu kmer size",
                                    Type::getName(), Type::NB_BITS, kmerSize);

        const int nbBits = static_cast<int>(2 * kmerSize);
        _mask = (Type(1) << nbBits) - 1;
        // Shifting up and then down also serves the size 0, which has no first nucleotide.
        for (std::size_t code = 0; code < _leadingComplements.size(); ++code)
            _leadingComplements[code] = (Type(tools::math::comp_NT[code]) << nbBits) >> 2;
    }

    /// The value of the k nucleotides from `start` on.
    template <typename Convert>
    Type readValue(const char* buffer, std::size_t start) const
    {
        Type value;
        tools::misc::forEachCode<Convert>(buffer, start, start + _kmerSize,
                                          [&](std::uint8_t code) { value = (value << 2) | code; });
        return value;
    }

private:
    const Model& model() const { return static_cast<const Model&>(*this); }

    std::size_t countKmers(const Data& data) const { return data.size() < _kmerSize ? 0 : data.size() - _kmerSize + 1; }

    template <typename Convert, typename Functor>
    bool iterateAs(const Data& data, Functor& functor) const
    {
        if (countKmers(data) == 0)
            return false;

        KmerType kmer;
        std::size_t position = 0;
        model().template first<Convert>(data.getBuffer(), kmer);
        functor(std::as_const(kmer), position++);
        tools::misc::forEachCode<Convert>(data.getBuffer(), _kmerSize, data.size(),
                                          [&](std::uint8_t code)
                                          {
                                              model().next(code, kmer);
                                              functor(std::as_const(kmer), position++);
                                          });
        return true;
    }

    std::size_t _kmerSize;
    Type _mask;

    /// For each code, its complement in the place of a k-mer's first nucleotide.
    std::array<Type, 4> _leadingComplements;
};

/// Walks the k-mers of one data after another. The model must outlive it.
template <typename Model, typename KmerOfModel>
class ModelAbstract<Model, KmerOfModel>::Iterator : public tools::dp::impl::VectorIterator<KmerType>
{
public:
    explicit Iterator(const ModelAbstract& model) : _model(model) {}

    /// Works out the k-mers of the data, which is not needed afterwards. Data shorter than k has none.
    void setData(const Data& data)
    {
        this->_count = 0;
        if (_model.build(data, this->_items))
            this->_count = this->_items.size();
    }

private:
    const ModelAbstract& _model;
};

} // namespace quorl::core::kmer::impl
