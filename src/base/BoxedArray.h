/*
 * Keeps the elements in a heap vector reached through one unique_ptr, with a null pointer standing
 * for every empty state. Every mutating member keeps that rule: assigning an empty vector, clear
 * and resize to zero release the vector, while box() creates it on the first push_back or growing
 * resize. Readers treat null as size zero and as begin() == end() == nullptr.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace zarnic {

// A vector behind a single pointer that stays null while the array is empty: a record that
// seldom holds elements pays 8 bytes for the array instead of 24. Copies are deep, like a
// vector's. It offers the part of std::vector's interface that such records need, converts from
// std::vector and compares equal to a vector with the same elements.
template <typename T>
class TBoxedArray
{
    // The iterators are raw element pointers taken from data(), which std::vector<bool> does not
    // offer.
    static_assert(!std::is_same_v<T, bool>, "std::vector<bool> has no element pointers");

public:
    using value_type = T;
    using size_type = size_t;
    using difference_type = std::ptrdiff_t;
    using reference = T &;
    using const_reference = const T &;
    using iterator = T *;
    using const_iterator = const T *;

    TBoxedArray() noexcept = default;
    TBoxedArray(std::initializer_list<T> AValues) { *this = std::vector<T>(AValues); }
    TBoxedArray(std::vector<T> AValues) { *this = std::move(AValues); }
    TBoxedArray(const TBoxedArray &AOther) { *this = AOther; }
    TBoxedArray(TBoxedArray &&AOther) noexcept = default;
    ~TBoxedArray() = default;

    TBoxedArray &operator=(const TBoxedArray &AOther)
    {
        // An empty source leaves a null pointer here rather than an empty vector; self-assignment
        // changes nothing.
        if (this != &AOther)
            m_box = AOther.empty() ? nullptr : std::make_unique<std::vector<T>>(*AOther.m_box);
        return *this;
    }
    TBoxedArray &operator=(TBoxedArray &&AOther) noexcept = default;
    TBoxedArray &operator=(std::vector<T> AValues)
    {
        // An existing vector is reused and the argument is moved in rather than copied.
        if (AValues.empty())
            m_box.reset();
        else if (m_box)
            *m_box = std::move(AValues);
        else
            m_box = std::make_unique<std::vector<T>>(std::move(AValues));
        return *this;
    }
    TBoxedArray &operator=(std::initializer_list<T> AValues)
    {
        return *this = std::vector<T>(AValues);
    }

    size_t size() const noexcept { return m_box ? m_box->size() : 0; }
    bool empty() const noexcept { return size() == 0; }

    // Null when empty, so begin() == end() and loops over the array run zero times.
    T *data() noexcept { return m_box ? m_box->data() : nullptr; }
    const T *data() const noexcept { return m_box ? m_box->data() : nullptr; }
    iterator begin() noexcept { return data(); }
    iterator end() noexcept { return data() + size(); }
    const_iterator begin() const noexcept { return data(); }
    const_iterator end() const noexcept { return data() + size(); }

    // No bounds check: the index must be below size(), and an empty array has no vector behind it
    // at all.
    T &operator[](size_t AIndex) noexcept { return (*m_box)[AIndex]; }
    const T &operator[](size_t AIndex) const noexcept { return (*m_box)[AIndex]; }

    void clear() noexcept { m_box.reset(); }
    void resize(size_t ACount) { resize(ACount, T()); }
    void resize(size_t ACount, const T &AValue)
    {
        // Resizing to zero releases the vector instead of keeping an empty one.
        if (ACount == 0)
            m_box.reset();
        else
            box().resize(ACount, AValue);
    }
    void assign(size_t ACount, const T &AValue) { *this = std::vector<T>(ACount, AValue); }
    void push_back(T AValue) { box().push_back(std::move(AValue)); }

    // Copies the elements into a new vector; an empty array gives an empty vector.
    operator std::vector<T>() const { return std::vector<T>(begin(), end()); }

    friend bool operator==(const TBoxedArray &A, const TBoxedArray &B)
    {
        // Compares sizes and elements, so two empty arrays, or an empty array and an empty vector,
        // are equal.
        return std::equal(A.begin(), A.end(), B.begin(), B.end());
    }
    friend bool operator==(const TBoxedArray &A, const std::vector<T> &B)
    {
        return std::equal(A.begin(), A.end(), B.begin(), B.end());
    }

private:
    std::vector<T> &box()
    {
        if (!m_box)
            m_box = std::make_unique<std::vector<T>>();
        return *m_box;
    }

    std::unique_ptr<std::vector<T>> m_box;
};

} // namespace zarnic
