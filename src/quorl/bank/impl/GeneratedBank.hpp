#pragma once

#include <quorl/bank/impl/AbstractBank.hpp>

namespace quorl::core::bank::impl
{

/// The base of the banks that make their sequences up as they are read. Such a bank stores nothing: it tells no count,
/// its size and estimates are 0, and it ignores what is inserted.
class GeneratedBank : public AbstractBank
{
public:
    std::int64_t getNbItems() override { return -1; }
    std::string getId() override { return "dummy"; }
    std::uint64_t getSize() override { return 0; }

    void estimate(std::uint64_t& number, std::uint64_t& totalSize, std::uint64_t& maxSize) override
    {
        number = totalSize = maxSize = 0;
    }

    void insert(const Sequence& /*sequence*/) override {}
    using AbstractBank::insert;

    void flush() override {}

protected:
    /// Gives a fixed number of sequences, all with the index 0 and without comment or quality.
    class CountedIterator : public tools::dp::Iterator<Sequence>
    {
    public:
        void first() override { moveTo(0); }
        void next() override { moveTo(_position + 1); }
        bool isDone() override { return _isDone; }
        Sequence& item() override { return *_item; }

    protected:
        virtual std::uint64_t getNbSequences() const = 0;

        /// Writes the nucleotides of the sequence at a position.
        virtual void generate(std::uint64_t position, tools::misc::Data& data) = 0;

    private:
        void moveTo(std::uint64_t position)
        {
            _position = position;
            _isDone = position >= getNbSequences();
            if (_isDone)
                return;
            generate(position, _item->getData());
            _item->clearTexts();
            _item->setIndex(0);
        }

        std::uint64_t _position = 0;
        bool _isDone = true;
    };
};

} // namespace quorl::core::bank::impl
