#pragma once

#include <quorl/system/SmartPointer.hpp>

#include <string>

namespace quorl::core::tools::storage
{

/// A node of a storage tree.
class ICell : public virtual system::ISmartPointer
{
public:
    /// The cell above; null for the top one.
    virtual ICell* getParent() const = 0;

    /// The cell's own name.
    virtual const std::string& getId() const = 0;

    /// The parent's id, the separator and the cell's own id; the last alone when there is no parent.
    virtual std::string getFullId(char separator = '.') const = 0;

    /// Deletes the stored data, where the back end can. The cell stays in its tree.
    virtual void remove() = 0;
};

} // namespace quorl::core::tools::storage
