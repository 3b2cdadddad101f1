#pragma once

#include <quorl/system/SmartPointer.hpp>
#include <quorl/system/impl/MemoryBlock.hpp>

#include <cstring>
#include <type_traits>

namespace quorl::core::tools::misc
{

/// A buffer of plain items that either owns its memory or is a view into a parent vector, which it keeps alive.
template <typename T>
class Vector : public system::SmartPointer
{
    static_assert(std::is_trivially_copyable_v<T>);

public:
    Vector() = default;

    /// An owned buffer whose items are not initialised.
    explicit Vector(std::size_t size) { allocate(size); }

    /// A copy owns its items, even that of a view.
    Vector(const Vector& other) : ISmartPointer(), SmartPointer() { copyFrom(other._buffer, other._size); }

    Vector& operator=(const Vector& other)
    {
        if (this != &other)
            copyFrom(other._buffer, other._size);
        return *this;
    }

    T* getBuffer() const { return _buffer; }
    std::size_t size() const { return _size; }
    T& operator[](std::size_t index) { return _buffer[index]; }
    const T& operator[](std::size_t index) const { return _buffer[index]; }

    /// Becomes a view of `length` items of another vector, which must have been made with `new`: a reference is taken
    /// on it. Memory that this vector owned is freed, unless the parent is this vector itself or a view of it.
    void setView(Vector* parent, std::size_t offset, std::size_t length)
    {
        if (isViewedBy(parent))
        {
            _buffer = parent->_buffer + offset;
            _size = length;
            return;
        }

        // Successive views mostly share their parent, and counting is not free.
        if (_parent != parent)
            _parent = parent;
        setExternal(parent != nullptr ? parent->_buffer + offset : nullptr, length);
    }

    /// Takes a copy of the items into memory of its own.
    void copyFrom(const T* items, std::size_t length)
    {
        // Items that lie in the owned memory fit into it, so `allocate` does not free them.
        T* const target = allocate(length);
        if (length != 0)
            std::memmove(target, items, length * sizeof(T));
    }

    /// Becomes an owned buffer of `length` items of undefined content, and returns it. Memory that is owned already is
    /// used again when it is large enough.
    T* allocate(std::size_t length)
    {
        if (length > _capacity)
        {
            _owned = system::impl::uninitializedBlock<T>(length);
            _capacity = length;
        }
        _buffer = _owned.get();
        _size = length;
        return _buffer;
    }

protected:
    /// Refers to memory that somebody else keeps alive.
    void setExternal(T* items, std::size_t length)
    {
        _owned.reset();
        _capacity = 0;
        _buffer = items;
        _size = length;
    }

    void setSize(std::size_t size) { _size = size; }

    /// The items that this vector owns from the start of its buffer on.
    std::size_t getNbOwned() const { return _owned ? _capacity - static_cast<std::size_t>(_buffer - _owned.get()) : 0; }

private:
    bool isViewedBy(const Vector* other) const
    {
        while (other != nullptr && other != this && !other->_owned)
            other = other->_parent.get();
        return other == this;
    }

    T* _buffer = nullptr;
    std::size_t _size = 0;
    system::impl::MemoryBlock<T> _owned;
    std::size_t _capacity = 0;
    Ref<Vector> _parent;
};

} // namespace quorl::core::tools::misc
