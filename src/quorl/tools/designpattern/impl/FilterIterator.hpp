#pragma once

#include <quorl/tools/designpattern/Iterator.hpp>

#include <utility>

namespace quorl::core::tools::dp::impl
{

/// Yields the items of another iterator for which `filter(item)` is true.
template <typename Item, typename Filter>
class FilterIterator : public ISmartIterator<Item>
{
public:
    /// Holds a reference on the source.
    FilterIterator(Iterator<Item>* source, Filter filter) : _source(source), _filter(std::move(filter)) {}

    void first() override
    {
        _rank = 0;
        _source->first();
        skipRejected();
    }

    void next() override
    {
        ++_rank;
        _source->next();
        skipRejected();
    }

    bool isDone() override { return _source->isDone(); }
    Item& item() override { return _source->item(); }
    void setItem(Item& target) override { _source->setItem(target); }

    void reset() override
    {
        Iterator<Item>::reset();
        _source->reset();
    }

    /// Always 0: only a walk can tell.
    std::uint64_t size() const override { return 0; }

    /// The number of accepted items before the current one.
    std::uint64_t rank() const override { return _rank; }

private:
    void skipRejected()
    {
        while (!_source->isDone() && !_filter(_source->item()))
            _source->next();
    }

    Ref<Iterator<Item>> _source;
    Filter _filter;
    std::uint64_t _rank = 0;
};

} // namespace quorl::core::tools::dp::impl
