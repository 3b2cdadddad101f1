#pragma once

#include "Measure.hpp"

namespace quorl::bench
{

/// Counts the k-mers of a FASTA file of one-line reads in the plainest way, on one thread and without the library.
/// Its time makes figures from different machines comparable. It gives the figures "distinct" and "solid".
Figures countPlainly(const std::string& path, std::size_t nbReads);

} // namespace quorl::bench
