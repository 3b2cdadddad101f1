#pragma once

#include <quorl/tools/storage/ICell.hpp>

namespace quorl::core::tools::storage::impl
{

/// What all nodes of a storage tree share. A cell does not hold its parent: one that outlives the cell that held it
/// still reaches its data, but has no parent any more.
class Cell : public virtual ICell, public system::SmartPointer
{
public:
    Cell(ICell* parent, std::string id) : _parent(parent), _id(std::move(id)) {}

    Cell(const Cell&) = delete;
    Cell& operator=(const Cell&) = delete;

    ICell* getParent() const override { return _parent; }
    const std::string& getId() const override { return _id; }

    std::string getFullId(char separator = '.') const override
    {
        return _parent != nullptr ? _parent->getId() + separator + _id : _id;
    }

    /// Gets all that was written at or below this cell into the files, or throws Exception.
    virtual void flush() = 0;

protected:
    /// Tells a child that its parent is going.
    static void orphan(Cell& child) { child._parent = nullptr; }

private:
    ICell* _parent;
    std::string _id;
};

} // namespace quorl::core::tools::storage::impl
