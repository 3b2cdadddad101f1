/*
 * Packs nucleotides four to a byte and turns any encoding back into letters. The encoding selects
 * a converter, and the converter selects the way to pack: one nucleotide per byte goes eight at a
 * time through a multiplication, with the rest byte by byte, while data that is already packed is
 * mostly copied.
 */
#include <quorl/bank/impl/Packing.hpp>

#include <quorl/tools/misc/Nucleotides.hpp>

#include <algorithm>
#include <bit>
#include <cstring>

namespace quorl::core::bank::impl
{

using namespace tools::misc;

namespace
{

template <typename Converter>
std::uint8_t packByte(Converter, const char* nucleotides, std::size_t count)
{
    unsigned byte = 0;
    // The first nucleotide takes the two highest bits: C, T, G, A have the codes 1, 2, 3, 0 and
    // give 01 10 11 00, or 0x6C.
    for (std::size_t i = 0; i < count; ++i)
        byte |= Converter::get(nucleotides, i) << (6 - 2 * i);
    return static_cast<std::uint8_t>(byte);
}

/// Packs eight nucleotides, whose codes lie `CODE_SHIFT` bits up in their bytes, into two bytes.
template <unsigned CODE_SHIFT>
void packWord(const char* nucleotides, char* packed)
{
    std::uint64_t word;
    std::memcpy(&word, nucleotides, sizeof(word));
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);

    // The product lines up the four codes of each half in the top byte of that half. No two partial products share
    // a bit, so nothing carries.
    constexpr std::uint64_t CODE_BITS = 0x0303030303030303;
    // The codes of the low half start at bits 0, 8, 16 and 24. Shifts by 30, 20, 10 and 0 bring
    // them to bits 30, 28, 26 and 24, the same order that packByte produces.
    constexpr std::uint64_t GATHER = 1 << 30 | 1 << 20 | 1 << 10 | 1;
    const std::uint64_t gathered = (word >> CODE_SHIFT & CODE_BITS) * GATHER;
    packed[0] = static_cast<char>(gathered >> 24);
    packed[1] = static_cast<char>(gathered >> 56);
}

template <typename Converter>
void packAll(Converter converter, const char* nucleotides, std::size_t count, char* packed)
{
    // An ASCII letter carries its code in bits 1 and 2: A (0x41) gives 0, C (0x43) 1, T (0x54) 2
    // and G (0x47) 3. Lower case differs only in bit 5 and gives the same codes.
    constexpr unsigned CODE_SHIFT = std::is_same_v<Converter, ConvertASCII> ? 1 : 0;
    std::size_t done = 0;
    for (; done + 8 <= count; done += 8, packed += 2)
        packWord<CODE_SHIFT>(nucleotides + done, packed);
    // For 13 nucleotides, one word covers 8, and this loop writes a byte for the next 4 and
    // another for the last one.
    for (; done < count; done += 4)
        *packed++ = static_cast<char>(packByte(converter, nucleotides + done, std::min<std::size_t>(count - done, 4)));
}

void packAll(ConvertBinary converter, const char* nucleotides, std::size_t count, char* packed)
{
    const std::size_t wholeBytes = count / 4;
    std::copy_n(nucleotides, wholeBytes, packed);
    // The last byte is rebuilt instead of copied, so that the bits below the last nucleotide are
    // zero whatever the source holds there.
    if (count % 4 != 0)
        packed[wholeBytes] = static_cast<char>(packByte(converter, nucleotides + wholeBytes, count % 4));
}

} // namespace

int NT2int(char letter)
{
    return ConvertASCII::get(&letter, 0);
}

std::uint8_t code4NT(const char* letters)
{
    return code_n_NT(letters, 4);
}

std::uint8_t code_n_NT(const char* letters, std::size_t count)
{
    return packByte(ConvertASCII(), letters, count);
}

void pack(const char* nucleotides, std::size_t count, Data::Encoding_e encoding, char* packed)
{
    withConverter(encoding, [&](auto converter) { packAll(converter, nucleotides, count, packed); });
}

std::string_view lettersOf(const Data& data, std::string& scratch)
{
    if (data.getEncoding() == Data::ASCII)
        return {data.getBuffer(), data.size()};

    // The returned view points into this string, so it is good only until the caller changes or
    // reuses the string.
    scratch.resize(data.size());
    withConverter(data.getEncoding(),
                  [&](auto converter)
                  {
                      for (std::size_t i = 0; i < scratch.size(); ++i)
                          scratch[i] = NUCLEOTIDE_LETTERS[converter.get(data.getBuffer(), i)];
                  });
    return scratch;
}

} // namespace quorl::core::bank::impl
