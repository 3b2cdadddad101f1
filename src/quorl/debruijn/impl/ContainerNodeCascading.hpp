#pragma once

#include <quorl/debruijn/IContainerNode.hpp>

#include <array>

namespace quorl::core::debruijn::impl
{

/// The Bloom filter of the solid k-mers, corrected by a cascade in which each level holds the errors of the one before:
/// level 2 the critical false positives, level 3 the solid k-mers that level 2 accepts, level 4 the critical false
/// positives that level 3 accepts, and the final set the solid k-mers that pass all of them.
template <typename Item>
class ContainerNodeCascading final : public IContainerNode<Item>, public system::SmartPointer
{
public:
    using Piece = tools::collections::Container<Item>;

    /// Holds all five. Throws Exception when one is null.
    ContainerNodeCascading(Piece* bloom, Piece* level2, Piece* level3, Piece* level4, Piece* finalSet)
        : _bloom(bloom), _level2(level2), _level3(level3), _level4(level4), _finalSet(finalSet)
    {
        this->requirePieces({bloom, level2, level3, level4, finalSet});
    }

    bool contains(const Item& item) override
    {
        return _bloom->contains(item) && (!_level2->contains(item) || passesLaterLevels(item));
    }

    void containsEach(const Item* items, std::size_t length, bool* answers) override
    {
        _bloom->containsEach(items, length, answers);

        // Level 2 outgrows the cache too, so it is also asked about several items at once.
        std::array<Item, NB_OVERLAPPED> accepted;
        std::array<bool*, NB_OVERLAPPED> answersOfAccepted;
        for (std::size_t next = 0; next < length;)
        {
            std::size_t count = 0;
            for (; next < length && count < NB_OVERLAPPED; ++next)
            {
                accepted[count] = items[next];
                answersOfAccepted[count] = &answers[next];
                count += answers[next];
            }

            std::array<bool, NB_OVERLAPPED> areSuspect;
            _level2->containsEach(accepted.data(), count, areSuspect.data());
            for (std::size_t i = 0; i < count; ++i)
            {
                if (areSuspect[i])
                    *answersOfAccepted[i] = passesLaterLevels(accepted[i]);
            }
        }
    }

private:
    static constexpr std::size_t NB_OVERLAPPED = 32;

    /// A filter is only ever sure of a refusal, so the first level that refuses decides.
    bool passesLaterLevels(const Item& item)
    {
        if (!_level3->contains(item))
            return false;
        return !_level4->contains(item) || _finalSet->contains(item);
    }

    Ref<Piece> _bloom;
    Ref<Piece> _level2;
    Ref<Piece> _level3;
    Ref<Piece> _level4;
    Ref<Piece> _finalSet;
};

} // namespace quorl::core::debruijn::impl
