#pragma once

#include <quorl/tools/designpattern/Iterator.hpp>

#include <boost/variant.hpp>

#include <type_traits>
#include <variant>

namespace quorl::core::tools::dp::impl
{

/// Walks an iterator over one of four item types, chosen at run time, and writes each item into the target variant.
///
/// It starts with a default `Kind<T1>`, and is given its real iterator by assignment.
template <template <typename> class Kind, typename T1, typename T2, typename T3, typename T4>
class IteratorVariant : public Iterator<boost::variant<T1, T2, T3, T4>>
{
public:
    using Item = boost::variant<T1, T2, T3, T4>;

    /// Replaces the held iterator by a copy of this one.
    template <typename T>
    IteratorVariant& operator=(const Kind<T>& source)
    {
        // Chosen by position, since a type may be listed twice.
        constexpr std::size_t POSITION = std::is_same_v<T, T1>   ? 0
                                         : std::is_same_v<T, T2> ? 1
                                         : std::is_same_v<T, T3> ? 2
                                                                 : 3;
        _source.template emplace<POSITION>(source);
        _isDone = true;
        return *this;
    }

    void first() override
    {
        step([](auto& source) { source.first(); });
    }

    void next() override
    {
        step([](auto& source) { source.next(); });
    }

    bool isDone() override { return _isDone; }
    Item& item() override { return *this->_item; }

    void reset() override
    {
        Iterator<Item>::reset();
        std::visit([](auto& source) { source.reset(); }, _source);
    }

private:
    template <typename Move>
    void step(Move move)
    {
        std::visit(
            [&](auto& source)
            {
                move(source);
                _isDone = source.isDone();
                if (!_isDone)
                    *this->_item = source.item();
            },
            _source);
    }

    std::variant<Kind<T1>, Kind<T2>, Kind<T3>, Kind<T4>> _source;
    bool _isDone = true;
};

} // namespace quorl::core::tools::dp::impl
