/*
 * Keeps up to N elements in an inline byte buffer and moves them all to one heap buffer once more
 * are needed. m_capacity tells which buffer holds them: it stays exactly N while the elements are
 * inline and exceeds N once they are on the heap, where m_storage then holds the buffer pointer
 * instead. All growth goes through grow, which moves the elements to a fresh allocation. Removing
 * elements never gives memory back before release. A move hands over a heap buffer outright but
 * has to move inline elements one by one.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

namespace zarnic {

// A vector that keeps up to N elements inside itself and goes to the heap only beyond that, so
// that a million small records do not cost a million allocations. It offers the part of
// std::vector's interface that such records need, converts to and from std::vector and compares
// equal to a vector with the same elements.
template <typename T, size_t N>
class TSmallArray
{
    static_assert(N > 0);

public:
    using value_type = T;
    using size_type = size_t;
    using difference_type = std::ptrdiff_t;
    using reference = T &;
    using const_reference = const T &;
    using pointer = T *;
    using const_pointer = const T *;
    using iterator = T *;
    using const_iterator = const T *;

    TSmallArray() noexcept = default;
    TSmallArray(std::initializer_list<T> AValues) { append(AValues.begin(), AValues.end()); }
    TSmallArray(const std::vector<T> &AValues) { append(AValues.begin(), AValues.end()); }
    TSmallArray(const TSmallArray &AOther) { append(AOther.begin(), AOther.end()); }
    // A moved-from heap array hands over its buffer; an inline one has its elements moved across
    // and is left empty.
    TSmallArray(TSmallArray &&AOther) noexcept { take(AOther); }
    ~TSmallArray() { release(); }

    TSmallArray &operator=(const TSmallArray &AOther)
    {
        if (this != &AOther)
            assign(AOther.begin(), AOther.end());
        return *this;
    }
    TSmallArray &operator=(TSmallArray &&AOther) noexcept
    {
        if (this != &AOther) {
            // release puts the capacity back to N, the empty inline state that take requires of
            // its target.
            release();
            take(AOther);
        }
        return *this;
    }
    TSmallArray &operator=(std::initializer_list<T> AValues)
    {
        assign(AValues.begin(), AValues.end());
        return *this;
    }
    TSmallArray &operator=(const std::vector<T> &AValues)
    {
        assign(AValues.begin(), AValues.end());
        return *this;
    }

    operator std::vector<T>() const { return std::vector<T>(begin(), end()); }

    size_t size() const noexcept { return m_size; }
    bool empty() const noexcept { return m_size == 0; }
    size_t capacity() const noexcept { return m_capacity; }

    T *data() noexcept { return onHeap() ? heap() : local(); }
    const T *data() const noexcept { return onHeap() ? heap() : local(); }
    iterator begin() noexcept { return data(); }
    iterator end() noexcept { return data() + m_size; }
    const_iterator begin() const noexcept { return data(); }
    const_iterator end() const noexcept { return data() + m_size; }
    const_iterator cbegin() const noexcept { return begin(); }
    const_iterator cend() const noexcept { return end(); }

    T &operator[](size_t AIndex) noexcept { return data()[AIndex]; }
    const T &operator[](size_t AIndex) const noexcept { return data()[AIndex]; }
    // Unlike operator[], checks the index against the size and throws std::out_of_range past it.
    T &at(size_t AIndex)
    {
        if (AIndex >= m_size)
            throw std::out_of_range("TSmallArray::at");
        return data()[AIndex];
    }
    const T &at(size_t AIndex) const
    {
        if (AIndex >= m_size)
            throw std::out_of_range("TSmallArray::at");
        return data()[AIndex];
    }
    T &front() noexcept { return data()[0]; }
    const T &front() const noexcept { return data()[0]; }
    T &back() noexcept { return data()[m_size - 1]; }
    const T &back() const noexcept { return data()[m_size - 1]; }

    void reserve(size_t ACount)
    {
        if (ACount > m_capacity)
            grow(ACount);
    }
    // Destroys the elements but keeps the buffer and capacity, so an array already on the heap
    // stays there.
    void clear() noexcept
    {
        std::destroy_n(data(), m_size);
        m_size = 0;
    }
    void resize(size_t ACount)
    {
        resizeWith(ACount, [](T *AAt) { ::new (AAt) T(); });
    }
    void resize(size_t ACount, const T &AValue)
    {
        resizeWith(ACount, [&AValue](T *AAt) { ::new (AAt) T(AValue); });
    }
    void push_back(const T &AValue) { emplace_back(AValue); }
    void push_back(T &&AValue) { emplace_back(std::move(AValue)); }
    template <typename... TArgs>
    T &emplace_back(TArgs &&...AArgs)
    {
        if (m_size == m_capacity) {
            // The argument may live in this array: build the element before the old buffer goes.
            T value(std::forward<TArgs>(AArgs)...);
            // Doubles the capacity: with N = 4 and four elements, the fifth push grows to max(8,
            // 5) = 8.
            grow(std::max<size_t>(m_capacity * 2, m_size + 1));
            return *::new (data() + m_size++) T(std::move(value));
        }
        return *::new (data() + m_size++) T(std::forward<TArgs>(AArgs)...);
    }
    void pop_back() noexcept { std::destroy_at(data() + --m_size); }
    // Done as three moves, so heap buffers change hands while inline elements are moved one by
    // one.
    void swap(TSmallArray &AOther) noexcept
    {
        TSmallArray held(std::move(AOther));
        AOther = std::move(*this);
        *this = std::move(held);
    }

    friend bool operator==(const TSmallArray &A, const TSmallArray &B)
    {
        // The four-iterator std::equal also compares the lengths, so arrays of different sizes are
        // unequal.
        return std::equal(A.begin(), A.end(), B.begin(), B.end());
    }
    friend bool operator==(const TSmallArray &A, const std::vector<T> &B)
    {
        return std::equal(A.begin(), A.end(), B.begin(), B.end());
    }

private:
    // Inline capacity is always exactly N, so any capacity above N means the heap buffer is in
    // use.
    bool onHeap() const noexcept { return m_capacity > N; }
    T *local() noexcept { return std::launder(reinterpret_cast<T *>(m_storage)); }
    const T *local() const noexcept { return std::launder(reinterpret_cast<const T *>(m_storage)); }
    // While on the heap, the first bytes of m_storage hold the buffer pointer that setHeap wrote
    // there.
    T *heap() const noexcept { return *std::launder(reinterpret_cast<T *const *>(m_storage)); }
    void setHeap(T *APointer) noexcept { ::new (static_cast<void *>(m_storage)) T *(APointer); }

    template <typename TIter>
    void append(TIter AFirst, TIter ALast)
    {
        // Reserving once for the whole range keeps data() fixed during the copy loop; the range is
        // walked twice, once to measure it and once to copy it.
        reserve(m_size + static_cast<size_t>(std::distance(AFirst, ALast)));
        for (; AFirst != ALast; ++AFirst)
            ::new (data() + m_size++) T(*AFirst);
    }
    template <typename TIter>
    void assign(TIter AFirst, TIter ALast)
    {
        clear();
        append(AFirst, ALast);
    }
    template <typename TMake>
    void resizeWith(size_t ACount, TMake AMake)
    {
        // Shrinking destroys only the tail; the buffer and capacity stay as they are.
        if (ACount <= m_size) {
            std::destroy(data() + ACount, data() + m_size);
            m_size = static_cast<uint32_t>(ACount);
            return;
        }
        reserve(ACount);
        T *at = data();
        while (m_size < ACount) {
            AMake(at + m_size);
            ++m_size;
        }
    }
    void grow(size_t ACapacity)
    {
        // The old pointer and onHeap() are read before setHeap and the new capacity overwrite
        // them, so an old heap buffer is freed with its own capacity; the stored pointer may
        // overlap the inline slots, whose elements have been moved out and destroyed by then.
        T *fresh = std::allocator<T>().allocate(ACapacity);
        T *old = data();
        std::uninitialized_move_n(old, m_size, fresh);
        std::destroy_n(old, m_size);
        if (onHeap())
            std::allocator<T>().deallocate(old, m_capacity);
        setHeap(fresh);
        m_capacity = static_cast<uint32_t>(ACapacity);
    }
    // Leaves this array without elements and buffer.
    void release() noexcept
    {
        clear();
        if (onHeap())
            std::allocator<T>().deallocate(heap(), m_capacity);
        // Resetting the capacity to N marks the array as inline again, with no buffer left to
        // free.
        m_capacity = N;
    }
    // Takes the elements of AOther, which is left empty; this array must hold none.
    void take(TSmallArray &AOther) noexcept
    {
        // A heap buffer changes owner without touching its elements, and AOther is reset to an
        // empty inline array.
        if (AOther.onHeap()) {
            setHeap(AOther.heap());
            m_capacity = AOther.m_capacity;
            m_size = AOther.m_size;
            AOther.m_capacity = N;
            AOther.m_size = 0;
            return;
        }
        // Inline elements cannot change owner, so they are moved into this array's own storage and
        // the moved-from ones destroyed by clear.
        std::uninitialized_move_n(AOther.local(), AOther.m_size, local());
        m_size = AOther.m_size;
        AOther.clear();
    }

    // The first N elements, or the pointer to the heap buffer once that is larger.
    alignas(T) alignas(T *) std::byte m_storage[std::max(N * sizeof(T), sizeof(T *))];
    uint32_t m_size = 0;
    uint32_t m_capacity = N;
};

} // namespace zarnic
