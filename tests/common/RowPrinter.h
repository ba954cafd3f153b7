#pragma once

#include <concepts>
#include <ostream>
#include <string_view>

namespace zarnic::testing {

// A failing table row prints as its tag instead of a dump of its bytes. A test file brings it
// into the namespace of its rows with `using zarnic::testing::PrintTo;`.
template <typename Row>
    requires requires(const Row &row) {
        { row.tag } -> std::convertible_to<std::string_view>;
    }
void PrintTo(const Row &row, std::ostream *os)
{
    *os << "row \"" << std::string_view(row.tag) << "\"";
}

template <typename Row>
    requires requires(const Row &row) {
        { row.Tag } -> std::convertible_to<std::string_view>;
    }
void PrintTo(const Row &row, std::ostream *os)
{
    *os << "row \"" << std::string_view(row.Tag) << "\"";
}

} // namespace zarnic::testing
