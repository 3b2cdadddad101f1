#pragma once

#include <quorl/tools/storage/ICell.hpp>

namespace quorl::core::tools::storage::impl
{

class Storage;
class StorageFactory;

/// The storage at the top of a cell's tree. Throws Exception when there is none, as for a cell that has outlived it.
Storage& storageOf(ICell* cell);

/// The factory of that storage, for code that cannot see the whole of Storage.
StorageFactory* factoryOf(ICell* cell);

} // namespace quorl::core::tools::storage::impl
