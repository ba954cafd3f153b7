#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

namespace zarnic {

// A stable merge sort that never leaves its range, whatever the comparison answers. The natural
// text order is not transitive once blanks are skipped, and std::sort and std::stable_sort may
// then read past the ends of the range.
template <typename TIt, typename TLess>
void GuardedStableSort(TIt AFirst, TIt ALast, TLess ALess)
{
    using T = typename std::iterator_traits<TIt>::value_type;
    const auto count = static_cast<size_t>(std::distance(AFirst, ALast));
    if (count < 2)
        return;
    std::vector<T> from(std::make_move_iterator(AFirst), std::make_move_iterator(ALast));
    std::vector<T> to(count);
    for (size_t width = 1; width < count; width *= 2) {
        for (size_t low = 0; low < count; low += 2 * width) {
            const size_t middle = std::min(low + width, count);
            const size_t high = std::min(low + 2 * width, count);
            // std::merge compares only the heads of two bounded runs: it takes from the first
            // run on ties, which keeps the sort stable.
            std::merge(std::make_move_iterator(from.begin() + low),
                       std::make_move_iterator(from.begin() + middle),
                       std::make_move_iterator(from.begin() + middle),
                       std::make_move_iterator(from.begin() + high), to.begin() + low, ALess);
        }
        from.swap(to);
    }
    std::move(from.begin(), from.end(), AFirst);
}

} // namespace zarnic
