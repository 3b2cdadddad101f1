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
        bool answer = false;
        containsEach(&item, 1, &answer);
        return answer;
    }

    void containsEach(const Item* items, std::size_t length, bool* answers) override
    {
        _bloom->containsEach(items, length, answers);

        // Every level is asked about what the ones before left open a few items at once, so that it overlaps its
        // waits for memory as the filter does.
        for (std::size_t next = 0; next < length;)
        {
            Open open;
            for (; next < length && open.count < NB_OVERLAPPED; ++next)
            {
                open.items[open.count] = items[next];
                open.answers[open.count] = &answers[next];
                open.count += answers[next];
            }

            narrow(*_level2, true, open);
            narrow(*_level3, false, open);
            narrow(*_level4, true, open);

            std::array<bool, NB_OVERLAPPED> held;
            _finalSet->containsEach(open.items.data(), open.count, held.data());
            for (std::size_t i = 0; i < open.count; ++i)
                *open.answers[i] = held[i];
        }
    }

private:
    static constexpr std::size_t NB_OVERLAPPED = 32;

    /// The items that no level has decided yet, and where their answers go.
    struct Open
    {
        std::array<Item, NB_OVERLAPPED> items;
        std::array<bool*, NB_OVERLAPPED> answers;
        std::size_t count = 0;
    };

    /// Gives the items that the level refuses their answer, and leaves open those that it accepts: a filter is only
    /// ever sure of a refusal, so the first level that refuses decides.
    static void narrow(Piece& level, bool answerIfRefused, Open& open)
    {
        std::array<bool, NB_OVERLAPPED> accepted;
        level.containsEach(open.items.data(), open.count, accepted.data());

        std::size_t nbLeft = 0;
        for (std::size_t i = 0; i < open.count; ++i)
        {
            *open.answers[i] = answerIfRefused;
            open.items[nbLeft] = open.items[i];
            open.answers[nbLeft] = open.answers[i];
            nbLeft += accepted[i];
        }
        open.count = nbLeft;
    }

    Ref<Piece> _bloom;
    Ref<Piece> _level2;
    Ref<Piece> _level3;
    Ref<Piece> _level4;
    Ref<Piece> _finalSet;
};

} // namespace quorl::core::debruijn::impl
