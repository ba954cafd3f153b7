#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace zarnic {

// An indexed array kept in fixed-size segments of 2^Shift elements. Growing only adds a segment,
// so elements never move and their addresses stay valid until elements are removed; an array of
// hundreds of thousands of large records then never copies them all at once, and each record is
// written to fresh memory once instead of again at every doubling. reorder() puts the elements
// in a new order by a table of their places (4 bytes each) and leaves the records where they
// are. It offers the part of std::vector's interface that such lists use.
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
        : m_segments(std::move(AOther.m_segments)), m_places(std::move(AOther.m_places)),
          m_size(std::exchange(AOther.m_size, 0))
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
        m_places.swap(AOther.m_places);
        std::swap(m_size, AOther.m_size);
    }

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    T &operator[](size_t AIndex) { return *slot(place(AIndex)); }
    const T &operator[](size_t AIndex) const { return *slot(place(AIndex)); }
    T &front() { return (*this)[0]; }
    const T &front() const { return (*this)[0]; }
    T &back() { return (*this)[m_size - 1]; }
    const T &back() const { return (*this)[m_size - 1]; }
    iterator begin() { return {this, 0}; }
    iterator end() { return {this, m_size}; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, m_size}; }

    // Only the segment table is reserved: the segments themselves come when they are needed.
    void reserve(size_t ACount) { m_segments.reserve((ACount + kMask) >> Shift); }

    // Element k becomes the element that stood at AOrder[k] (each index once), for k below
    // AOrder's size; the elements after that keep their places. No element moves in memory.
    // The table is taken over as the new table of places: a caller that made it elsewhere
    // (on a worker) spares this thread the fresh memory of a table as long as the array.
    void reorder(std::vector<uint32_t> &&AOrder)
    {
        if (!m_places.empty())
            for (uint32_t &at : AOrder)
                at = m_places[at];
        const size_t ordered = AOrder.size();
        AOrder.resize(m_size);
        for (size_t k = ordered; k < m_size; ++k)
            AOrder[k] = static_cast<uint32_t>(place(k));
        m_places.swap(AOrder);
    }

    template <typename... Args>
    T &emplace_back(Args &&...AArgs)
    {
        if ((m_size >> Shift) == m_segments.size())
            m_segments.push_back(std::make_unique_for_overwrite<Segment>());
        // Elements fill the slots from the front, so the new one's slot is the first free one.
        if (!m_places.empty())
            m_places.push_back(static_cast<uint32_t>(m_size));
        T *place;
        try {
            place = ::new (static_cast<void *>(rawSlot(m_size))) T(std::forward<Args>(AArgs)...);
        } catch (...) {
            if (!m_places.empty())
                m_places.pop_back();
            throw;
        }
        ++m_size;
        return *place;
    }
    void push_back(const T &AValue) { emplace_back(AValue); }
    void push_back(T &&AValue) { emplace_back(std::move(AValue)); }
    void pop_back() { resize(m_size - 1); }
    void resize(size_t ACount)
    {
        if (!m_places.empty() && ACount < m_size)
            shrinkPlaced(ACount);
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
        m_places.clear();
    }

private:
    size_t place(size_t AIndex) const { return m_places.empty() ? AIndex : m_places[AIndex]; }
    // Removes the elements from ACount on, and moves the remaining ones that stand in slots at
    // or past ACount into the slots the removed ones leave below it: the slots stay dense.
    void shrinkPlaced(size_t ACount)
    {
        std::vector<uint32_t> freed;
        for (size_t k = ACount; k < m_size; ++k) {
            const uint32_t at = m_places[k];
            std::destroy_at(slot(at));
            if (at < ACount)
                freed.push_back(at);
        }
        for (size_t k = 0, next = 0; next < freed.size(); ++k) {
            uint32_t &at = m_places[k];
            if (at < ACount)
                continue;
            ::new (static_cast<void *>(rawSlot(freed[next]))) T(std::move(*slot(at)));
            std::destroy_at(slot(at));
            at = freed[next++];
        }
        m_places.resize(ACount);
        m_size = ACount;
        releaseUnusedSegments();
    }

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
    // The slot of each element; empty while element i stands in slot i.
    std::vector<uint32_t> m_places;
    size_t m_size = 0;
};

} // namespace zarnic
