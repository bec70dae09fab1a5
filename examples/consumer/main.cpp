// rotavix-consumer to-quaternion|to-euler: reads lines of TAB-separated texts
// from standard input and prints, for each, the line rotavix-convert prints,
// through the library's API. Then, on standard error, the same inputs as
// numbers through one batch, as a second way in.

#include <rotavix/rotavix.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        fields.push_back(line.substr(start, tab - start));
    fields.push_back(line.substr(start));
    return fields;
}

template <class Result>
std::string LineOf(const Result& result) {
    if (result.Outcome == rotavix::TOutcome::Fault) return "error: " + result.Fault;
    if (result.Outcome == rotavix::TOutcome::Rejected) return "rejected";
    std::string line;
    for (const std::string& text : result.Texts) (line.empty() ? line : line += '\t') += text;
    for (const std::string& report : result.Reports) (line += '\t') += report;
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view command = argc == 2 ? argv[1] : "";
    if (command != "to-quaternion" && command != "to-euler") {
        std::cerr << "usage: rotavix-consumer to-quaternion|to-euler < lines\n";
        return 2;
    }
    const bool toEuler = command == "to-euler";
    for (std::string line; std::getline(std::cin, line);) {
        std::vector<std::string> f = Fields(line);
        f.resize(toEuler ? 4 : 3);
        std::cout << (toEuler ? LineOf(rotavix::ToEuler(f[0], f[1], f[2], f[3]))
                              : LineOf(rotavix::ToQuaternion(f[0], f[1], f[2])))
                  << '\n';
    }

    // One row of numbers as a batch: 30, 45, 60 degrees.
    const std::vector<double> angles = {30, 45, 60};
    std::vector<float> quaternion(4);
    std::vector<std::uint8_t> flags(1);
    rotavix::ToQuaternions(angles, quaternion, flags);
    std::fprintf(stderr, "rotavix %s: 30, 45, 60 -> %.5f %.5f %.5f %.5f\n", rotavix::LibraryVersion(),
                 static_cast<double>(quaternion[0]), static_cast<double>(quaternion[1]),
                 static_cast<double>(quaternion[2]), static_cast<double>(quaternion[3]));
    return 0;
}
