#pragma once
// A member that a component copy (Clone) does not take over: callbacks that capture the source
// object, device textures the source owns. The copy starts from a default value.

#include <utility>

namespace pel::detail {

template <class T>
struct Uncopied {
    T value{};
    Uncopied() = default;
    Uncopied(const Uncopied&) : value{} {}
    Uncopied& operator=(const Uncopied&) { return *this; }
    Uncopied(Uncopied&&) = delete;
};

}  // namespace pel::detail
