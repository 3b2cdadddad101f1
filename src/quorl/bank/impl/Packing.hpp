#pragma once

#include <quorl/tools/misc/Data.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace quorl::core::bank::impl
{

/// The code of a letter: A 0, C 1, T 2, G 3. Any other letter gets one of these too; N that of G.
int NT2int(char letter);

/// Four letters in one byte, the first in the high bits.
std::uint8_t code4NT(const char* letters);

/// The same for one to three letters, with zeros below them.
std::uint8_t code_n_NT(const char* letters, std::size_t count);

/// Writes `count` nucleotides of any encoding four to a byte, with zeros below the last one.
void pack(const char* nucleotides, std::size_t count, tools::misc::Data::Encoding_e encoding, char* packed);

/// The nucleotides as letters: the data's own if it holds letters, or else ones that are written into `scratch`.
std::string_view lettersOf(const tools::misc::Data& data, std::string& scratch);

} // namespace quorl::core::bank::impl
