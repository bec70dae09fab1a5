#pragma once
// The order of a quaternion's four columns wherever quaternions are read or
// written as rows: Q1 Q2 Q3 Q4 (the scalar first), or with scalar-last x, y,
// z, w (Q2 Q3 Q4 Q1). This is the only place that order is decided; the
// converter, the library's batches and the Python module all go through it.
//
//   ToColumns({w, x, y, z}, true)   -> {x, y, z, w}
//   FromColumns({x, y, z, w}, true) -> {w, x, y, z}

#include <array>
#include <cstddef>

namespace rotavix::internal {

// The component (0 for Q1) that each column holds.
constexpr std::array<std::size_t, 4> QuaternionColumns(bool scalarLast) {
    return scalarLast ? std::array<std::size_t, 4>{1, 2, 3, 0} : std::array<std::size_t, 4>{0, 1, 2, 3};
}

// Values in component order (Q1 .. Q4) put into column order.
template <class T>
constexpr std::array<T, 4> ToColumns(const std::array<T, 4>& components, bool scalarLast) {
    const std::array<std::size_t, 4> order = QuaternionColumns(scalarLast);
    return {components[order[0]], components[order[1]], components[order[2]], components[order[3]]};
}

// The column that holds each component: the inverse of QuaternionColumns.
constexpr std::array<std::size_t, 4> ComponentColumns(bool scalarLast) {
    const std::array<std::size_t, 4> order = QuaternionColumns(scalarLast);
    std::array<std::size_t, 4> columns{};
    for (std::size_t column = 0; column < 4; ++column) columns[order[column]] = column;
    return columns;
}

// Values in column order put into component order.
template <class T>
constexpr std::array<T, 4> FromColumns(const std::array<T, 4>& columns, bool scalarLast) {
    const std::array<std::size_t, 4> at = ComponentColumns(scalarLast);
    return {columns[at[0]], columns[at[1]], columns[at[2]], columns[at[3]]};
}

}  // namespace rotavix::internal
