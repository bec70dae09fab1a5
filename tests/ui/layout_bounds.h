#pragma once
// A control's bounds as the layout tables write them.

#include <ostream>

namespace rotavix::internal::test {

struct TBounds {
    int Left, Top, Width, Height;
    bool operator==(const TBounds&) const = default;
};

inline void PrintTo(const TBounds& b, std::ostream* out) {
    *out << "{" << b.Left << ", " << b.Top << ", " << b.Width << ", " << b.Height << "}";
}

}  // namespace rotavix::internal::test
