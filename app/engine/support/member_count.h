#pragma once
// The number of members of an aggregate, counted at compile time: the most initialisers a brace
// initialisation of it accepts. Tables that must name every member of a record assert on it.

#include <cstddef>

namespace lumetra {

namespace member_count_detail {

// Converts to any member type, so it can stand in for any member's initialiser.
struct AnyMember {
    template <class T>
    operator T() const;
};

template <class Record, class... Initialisers>
constexpr std::size_t count()
{
    if constexpr (requires { Record{Initialisers{}..., AnyMember{}}; })
        return count<Record, Initialisers..., AnyMember>();
    else
        return sizeof...(Initialisers);
}

} // namespace member_count_detail

template <class Record>
constexpr std::size_t memberCount()
{
    return member_count_detail::count<Record>();
}

} // namespace lumetra
