/*
 * Keeps a Bloom filter as a collection of bytes with three text properties that describe its
 * shape. Loading takes two steps: `getShape` tells the caller what filter to allocate, and `load`
 * then fills that filter's array. Both compare the shape with the number of stored bytes, so a
 * mismatch throws before bytes are copied.
 */
#include <quorl/tools/storage/impl/StoredBloom.hpp>

#include <cstdlib>

namespace quorl::core::tools::storage::impl
{

using math::NativeInt8;

namespace
{

// These keys are part of the stored format.
constexpr const char* KEY_BIT_SIZE = "size";
constexpr const char* KEY_NB_HASH = "nb_hash";
constexpr const char* KEY_KIND = "type";

} // namespace

// In a writable HDF5 file a name that was never saved gives a new, empty collection; its missing
// properties make `getShape` throw.
StoredBloom::StoredBloom(Group& group, const std::string& name) : _bytes(group.addCollection<NativeInt8>(name)) {}

void StoredBloom::save(const std::uint8_t* bytes, std::uint64_t nbBytes, const std::string& kind, std::uint64_t bitSize,
                       std::size_t nbHash)
{
    // The bytes would go after the stored ones, under the old properties, and neither filter could be loaded.
    if (_bytes.getNbItems() > 0 || !_bytes.getProperty(KEY_KIND).empty())
        throw system::Exception("unable to save Bloom filter %s (the name is taken)", _bytes.getFullId('/').c_str());

    _bytes.insert(reinterpret_cast<const NativeInt8*>(bytes), nbBytes);
    _bytes.addProperty(KEY_BIT_SIZE, std::to_string(bitSize));
    _bytes.addProperty(KEY_NB_HASH, std::to_string(nbHash));
    _bytes.addProperty(KEY_KIND, kind);
}

// The size test is only a lower bound, as the division rounds down: 1000 and 1001 bits both ask
// for at least 125 bytes. The exact comparison is left to `load`, which knows the size of the
// allocated array.
StoredBloom::Shape StoredBloom::getShape() const
{
    Shape shape{};
    misc::parse(_bytes.getProperty(KEY_KIND), shape.kind);
    shape.bitSize = getNumber(KEY_BIT_SIZE);
    shape.nbHash = getNumber(KEY_NB_HASH);

    // Checked here, before the size is used to allocate the filter.
    if (shape.bitSize / 8 > static_cast<std::uint64_t>(_bytes.getNbItems()))
        failAsDamaged("too few bytes for " + std::to_string(shape.bitSize) + " bits");
    return shape;
}

void StoredBloom::load(std::uint8_t* bytes, std::uint64_t nbBytes) const
{
    // `getItems` is not told the length of the array, so the counts must agree before it is
    // called.
    if (const std::uint64_t nbStored = _bytes.getNbItems(); nbStored != nbBytes)
        failAsDamaged(std::to_string(nbStored) + " bytes in place of " + std::to_string(nbBytes));

    auto* items = reinterpret_cast<NativeInt8*>(bytes);
    _bytes.getItems(items);
}

std::uint64_t StoredBloom::getNumber(const char* key) const
{
    const std::string text = _bytes.getProperty(key);
    const long long number = std::strtoll(text.c_str(), nullptr, 10);
    // An absent key reads as empty text. A negative number has to be refused before the unsigned
    // return, which would turn -1 into the largest 64-bit value.
    if (text.empty() || number < 0)
        failAsDamaged(std::string(key) + " is '" + text + "'");
    return number;
}

void StoredBloom::failAsDamaged(const std::string& cause) const
{
    throw system::Exception("stored Bloom filter %s is damaged (%s)", _bytes.getFullId('/').c_str(), cause.c_str());
}

} // namespace quorl::core::tools::storage::impl
