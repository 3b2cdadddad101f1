#pragma once

#include <quorl/tools/misc/Vector.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace quorl::core::tools::misc
{

/// Nucleotides in one of three encodings. `size` counts nucleotides, so packed data takes fewer bytes than that.
class Data : public Vector<char>
{
public:
    /// The codes are A 0, C 1, T 2 and G 3.
    enum Encoding_e : std::int32_t
    {
        ASCII = 0,   ///< One letter a byte.
        INTEGER = 1, ///< One code a byte.
        BINARY = 2   ///< Four codes a byte, the first in the high bits.
    };

    explicit Data(Encoding_e encoding = ASCII) : _encoding(encoding) {}

    /// A view of a text of letters, which must outlive it and is not written.
    explicit Data(const char* letters) { setExternal(const_cast<char*>(letters), std::strlen(letters)); }

    /// An owned buffer of `size` bytes that are not initialised.
    Data(std::size_t size, Encoding_e encoding) : Vector(size), _encoding(encoding) {}

    /// A copy has the same encoding, in bytes of its own.
    Data(const Data& other) : ISmartPointer(), Vector() { *this = other; }

    Data& operator=(const Data& other)
    {
        if (this == &other)
            return *this;

        // The size of an owned buffer may count bytes, not packed nucleotides.
        const std::size_t size = other.size();
        copyFrom(other.getBuffer(), std::clamp(other.getNbOwned(), getNbBytes(size, other._encoding), size));
        setSize(size);
        _encoding = other._encoding;
        return *this;
    }

    Encoding_e getEncoding() const { return _encoding; }

    /// The bytes that a number of nucleotides takes.
    static constexpr std::size_t getNbBytes(std::size_t nbNucleotides, Encoding_e encoding)
    {
        return encoding == BINARY ? (nbNucleotides + 3) / 4 : nbNucleotides;
    }

    /// Takes a copy of encoded nucleotides into memory of its own.
    void assign(const char* bytes, std::size_t nbNucleotides, Encoding_e encoding)
    {
        copyFrom(bytes, getNbBytes(nbNucleotides, encoding));
        setSize(nbNucleotides);
        _encoding = encoding;
    }

    /// Becomes a view of `length` nucleotides from the byte `offset` of the parent, in the parent's encoding.
    void setView(Data* parent, std::size_t offset, std::size_t length)
    {
        Vector::setView(parent, offset, length);
        if (parent != nullptr)
            _encoding = parent->_encoding;
    }

private:
    Encoding_e _encoding = ASCII;
};

} // namespace quorl::core::tools::misc
