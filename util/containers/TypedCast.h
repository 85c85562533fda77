// Conversions between a typed container's element type and the untyped
// pointer-size value the containers store.
//
// Integers and enums of up to 32 bits travel as their 32-bit value made
// signed and widened to pointer size, so sorted containers order them as
// signed 32-bit numbers on every build (an unsigned 0x80000000 sorts first).
// Wider integers (only possible where pointers are 64-bit) travel as they
// are. Pointers, const ones included, travel unchanged.
#pragma once

#include <cstdint>
#include <type_traits>

template <class T, class Enable = void>
struct ContainerCast;

template <class T>
struct ContainerCast<T, typename std::enable_if<std::is_integral<T>::value || std::is_enum<T>::value>::type>
{
    static_assert(sizeof(T) <= sizeof(void*), "element type wider than the stored value");

    static void* ToPtr(T value)
    {
        return reinterpret_cast<void*>(sizeof(T) <= 4 ? static_cast<intptr_t>(static_cast<int32_t>(value))
                                                      : static_cast<intptr_t>(value));
    }
    static T FromPtr(void* p) { return static_cast<T>(reinterpret_cast<intptr_t>(p)); }
};

template <class T>
struct ContainerCast<T*, void>
{
    static void* ToPtr(T* value)
    {
        return const_cast<void*>(static_cast<const volatile void*>(value));
    }
    static T* FromPtr(void* p) { return static_cast<T*>(p); }
};

// Stands for a stored element whose type is narrower than the slot (an int
// where pointers are 64-bit): reading converts, assigning stores the whole
// converted value, so the slot always holds what ToPtr would give.
template <class T>
class ContainerValueRef
{
public:
    explicit ContainerValueRef(void*& slot) : m_pSlot(&slot) {}
    operator T() const { return ContainerCast<T>::FromPtr(*m_pSlot); }
    ContainerValueRef& operator=(T value)
    {
        *m_pSlot = ContainerCast<T>::ToPtr(value);
        return *this;
    }
    ContainerValueRef& operator=(const ContainerValueRef& other) { return *this = static_cast<T>(other); }

private:
    void** m_pSlot;
};

// What a typed container's ElementAt returns. For pointers and integers of
// exactly pointer size (every element type of the 32-bit product) a real
// reference into the slot, marked as one that may alias any type so that a
// write through it is never reordered against reads of the untyped slot.
// GCC takes that mark on no enum type, so enum references are plain. Narrower
// types get a ContainerValueRef.
template <class T, class Enable = void>
struct ContainerSlot
{
    typedef T __attribute__((__may_alias__)) Aliased;
    typedef Aliased& Ref;
    static Ref From(void*& slot) { return *static_cast<Aliased*>(static_cast<void*>(&slot)); }
};

template <class T>
struct ContainerSlot<T, typename std::enable_if<std::is_enum<T>::value && sizeof(T) == sizeof(void*)>::type>
{
    typedef T& Ref;
    static Ref From(void*& slot) { return *static_cast<T*>(static_cast<void*>(&slot)); }
};

template <class T>
struct ContainerSlot<T, typename std::enable_if<(std::is_integral<T>::value || std::is_enum<T>::value)
                                                && sizeof(T) < sizeof(void*)>::type>
{
    typedef ContainerValueRef<T> Ref;
    static Ref From(void*& slot) { return Ref(slot); }
};
