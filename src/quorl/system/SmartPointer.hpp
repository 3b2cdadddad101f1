#pragma once

#include <boost/smart_ptr/intrusive_ptr.hpp>

#include <atomic>
#include <cstdint>

namespace quorl::core::system
{

/// An object shared by counting its holders. Interfaces derive from it virtually, so one counter serves an object.
class ISmartPointer
{
public:
    virtual ~ISmartPointer() = default;

    /// Takes a reference.
    virtual void use() = 0;

    /// Drops a reference, and deletes the object when none is left.
    virtual void forget() = 0;
};

/// The counter behind ISmartPointer. It starts at 0, so an object that nobody used goes with its first `forget`.
class SmartPointer : public virtual ISmartPointer
{
public:
    void use() override { ++_references; }

    void forget() override
    {
        if (--_references <= 0)
            delete this;
    }

protected:
    SmartPointer() = default;

    /// Holders belong to an object, not to its value: a copy starts without any, and assignment leaves them alone.
    SmartPointer(const SmartPointer&) noexcept : ISmartPointer() {}
    SmartPointer& operator=(const SmartPointer&) noexcept { return *this; }

private:
    std::atomic<std::int32_t> _references = 0;
};

inline void intrusive_ptr_add_ref(ISmartPointer* object)
{
    object->use();
}

inline void intrusive_ptr_release(ISmartPointer* object)
{
    object->forget();
}

/// One reference on a counted object. The object must have been made with `new`: the last Ref deletes it.
template <typename T>
using Ref = boost::intrusive_ptr<T>;

/// Holds one counted object of any kind.
class SmartObject
{
public:
    virtual ~SmartObject() = default;

    void setReference(ISmartPointer* object) { _object = object; }
    ISmartPointer* getReference() const { return _object.get(); }

private:
    Ref<ISmartPointer> _object;
};

} // namespace quorl::core::system

namespace quorl::core
{
using system::Ref;
}
