#pragma once

// The iterators that build a walk out of other iterators.
#include <quorl/tools/designpattern/impl/CompositeIterator.hpp>
#include <quorl/tools/designpattern/impl/CompoundIterator.hpp>
#include <quorl/tools/designpattern/impl/FilterIterator.hpp>
#include <quorl/tools/designpattern/impl/PairedIterator.hpp>
#include <quorl/tools/designpattern/impl/ProductIterator.hpp>
#include <quorl/tools/designpattern/impl/TruncateIterator.hpp>
