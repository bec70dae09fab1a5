/*
 * Names the columns in the order WriteResults hands over their texts; the angle and matrix names
 * must match it by hand.
 */
#include "rotation/results_writer.h"

namespace rotavix::internal {

void AppendColumnNames(TDirection direction, TResultOptions options, std::string& out) {
    static constexpr std::array<std::string_view, 4> QuaternionNames = {"Q1", "Q2", "Q3", "Q4"};
    if (direction == TDirection::ToEuler) {
        out += "A\tB\tC";
    } else {
        // Empty once, so no TAB precedes the first name.
        const char* separator = "";
        for (const std::size_t component : QuaternionColumns(options.ScalarLast)) {
            out += separator;
            out += QuaternionNames[component];
            separator = "\t";
        }
    }
    // The leading TAB relies on either branch having written names.
    if (options.Matrix) out += "\tM11\tM12\tM13\tM21\tM22\tM23\tM31\tM32\tM33";
}

}  // namespace rotavix::internal
