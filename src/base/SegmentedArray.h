#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace zarnic {

// An indexed array kept in fixed-size segments of 2^Shift elements. Growing only adds a segment,
// so elements never move and their addresses stay valid until they are removed; an array of
// hundreds of thousands of large records then never copies them all at once, and each record is
// written to fresh memory once instead of again at every doubling. It offers the part of
// std::vector's interface that such lists use.
template <typename T, size_t Shift = 12>
class TSegmentedArray
{
    static constexpr size_t kSegmentSize = size_t(1) << Shift;
    static constexpr size_t kMask = kSegmentSize - 1;

    struct Segment
    {
        alignas(T) unsigned char Bytes[sizeof(T) * kSegmentSize];
    };

    template <bool Const>
    class Iter
    {
        using Owner = std::conditional_t<Const, const TSegmentedArray, TSegmentedArray>;

    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = std::conditional_t<Const, const T *, T *>;
        using reference = std::conditional_t<Const, const T &, T &>;

        Iter() = default;
        Iter(Owner *AOwner, size_t AIndex) : m_owner(AOwner), m_index(AIndex) {}
        operator Iter<true>() const { return {m_owner, m_index}; }

        reference operator*() const { return (*m_owner)[m_index]; }
        pointer operator->() const { return &(*m_owner)[m_index]; }
        reference operator[](difference_type N) const { return *(*this + N); }
        Iter &operator++() { ++m_index; return *this; }
        Iter operator++(int) { Iter old = *this; ++m_index; return old; }
        Iter &operator--() { --m_index; return *this; }
        Iter operator--(int) { Iter old = *this; --m_index; return old; }
        Iter &operator+=(difference_type N) { m_index += static_cast<size_t>(N); return *this; }
        Iter &operator-=(difference_type N) { m_index -= static_cast<size_t>(N); return *this; }
        friend Iter operator+(Iter A, difference_type N) { return A += N; }
        friend Iter operator+(difference_type N, Iter A) { return A += N; }
        friend Iter operator-(Iter A, difference_type N) { return A -= N; }
        friend difference_type operator-(const Iter &A, const Iter &B)
        {
            return static_cast<difference_type>(A.m_index) -
                   static_cast<difference_type>(B.m_index);
        }
        friend bool operator==(const Iter &A, const Iter &B) { return A.m_index == B.m_index; }
        friend auto operator<=>(const Iter &A, const Iter &B) { return A.m_index <=> B.m_index; }

    private:
        Owner *m_owner = nullptr;
        size_t m_index = 0;
    };

public:
    using value_type = T;
    using size_type = size_t;
    using difference_type = std::ptrdiff_t;
    using reference = T &;
    using const_reference = const T &;
    using iterator = Iter<false>;
    using const_iterator = Iter<true>;

    TSegmentedArray() noexcept = default;
    TSegmentedArray(const TSegmentedArray &AOther)
    {
        for (const T &value : AOther)
            push_back(value);
    }
    TSegmentedArray(TSegmentedArray &&AOther) noexcept
        : m_segments(std::move(AOther.m_segments)), m_size(std::exchange(AOther.m_size, 0))
    {
    }
    ~TSegmentedArray() { clear(); }
    TSegmentedArray &operator=(const TSegmentedArray &AOther)
    {
        if (this != &AOther) {
            TSegmentedArray copy(AOther);
            swap(copy);
        }
        return *this;
    }
    TSegmentedArray &operator=(TSegmentedArray &&AOther) noexcept
    {
        if (this != &AOther) {
            clear();
            swap(AOther);
        }
        return *this;
    }
    void swap(TSegmentedArray &AOther) noexcept
    {
        m_segments.swap(AOther.m_segments);
        std::swap(m_size, AOther.m_size);
    }

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    T &operator[](size_t AIndex) { return *slot(AIndex); }
    const T &operator[](size_t AIndex) const { return *slot(AIndex); }
    T &front() { return *slot(0); }
    const T &front() const { return *slot(0); }
    T &back() { return *slot(m_size - 1); }
    const T &back() const { return *slot(m_size - 1); }
    iterator begin() { return {this, 0}; }
    iterator end() { return {this, m_size}; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, m_size}; }

    // Only the segment table is reserved: the segments themselves come when they are needed.
    void reserve(size_t ACount) { m_segments.reserve((ACount + kMask) >> Shift); }

    template <typename... Args>
    T &emplace_back(Args &&...AArgs)
    {
        if ((m_size >> Shift) == m_segments.size())
            m_segments.push_back(std::make_unique_for_overwrite<Segment>());
        T *place = ::new (static_cast<void *>(rawSlot(m_size))) T(std::forward<Args>(AArgs)...);
        ++m_size;
        return *place;
    }
    void push_back(const T &AValue) { emplace_back(AValue); }
    void push_back(T &&AValue) { emplace_back(std::move(AValue)); }
    void pop_back()
    {
        --m_size;
        std::destroy_at(slot(m_size));
        releaseUnusedSegments();
    }
    void resize(size_t ACount)
    {
        while (m_size > ACount) {
            --m_size;
            std::destroy_at(slot(m_size));
        }
        while (m_size < ACount)
            emplace_back();
        releaseUnusedSegments();
    }
    void clear() noexcept
    {
        while (m_size > 0) {
            --m_size;
            std::destroy_at(slot(m_size));
        }
        m_segments.clear();
    }

private:
    void *rawSlot(size_t AIndex) const
    {
        return m_segments[AIndex >> Shift]->Bytes + sizeof(T) * (AIndex & kMask);
    }
    T *slot(size_t AIndex) const { return std::launder(static_cast<T *>(rawSlot(AIndex))); }
    void releaseUnusedSegments()
    {
        m_segments.resize((m_size + kMask) >> Shift);
    }

    std::vector<std::unique_ptr<Segment>> m_segments;
    size_t m_size = 0;
};

} // namespace zarnic
