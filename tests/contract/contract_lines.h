#pragma once
// The converter's line contract, read from converter_lines.tsv (its format is
// described at the top of that file).

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace rotavix::internal::test {

// One conversion: its command, its texts, and the line it prints.
struct TLineCase {
    std::string Command;
    std::vector<std::string> Texts;
    std::string Line;
};

inline std::vector<TLineCase> LoadLineCases(const std::string& path) {
    std::ifstream file(path);
    if (!file) throw std::runtime_error("cannot open " + path);
    std::vector<TLineCase> cases;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t marker = line.find("\t=\t");
        if (marker == std::string::npos) throw std::runtime_error("no '=' field in: " + line);
        TLineCase row;
        row.Line = line.substr(marker + 3);
        std::size_t start = 0;
        const std::string head = line.substr(0, marker);
        for (std::size_t tab; (tab = head.find('\t', start)) != std::string::npos; start = tab + 1)
            (row.Command.empty() ? row.Command : row.Texts.emplace_back()) = head.substr(start, tab - start);
        (row.Command.empty() ? row.Command : row.Texts.emplace_back()) = head.substr(start);
        cases.push_back(std::move(row));
    }
    if (cases.empty()) throw std::runtime_error("no cases in " + path);
    return cases;
}

inline const std::vector<TLineCase>& ContractLineCases() {
    static const std::vector<TLineCase> cases = LoadLineCases(ROTAVIX_CONTRACT_LINES);
    return cases;
}

}  // namespace rotavix::internal::test
