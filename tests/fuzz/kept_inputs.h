// The kept fuzz inputs: tests/fuzz/corpus/TARGET and, for every input that
// once made a target fail, tests/fuzz/regressions/TARGET. Found from this
// file's own path, so that a fresh clone needs no set-up.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace KEPTINPUTS {

inline const std::filesystem::path FUZZDIRECTORY = std::filesystem::path(__FILE__).parent_path();

// The files of one directory, in name order; none when it does not exist.
inline std::vector<std::filesystem::path> INPUTSIN(const std::filesystem::path& ADIRECTORY) {
    std::vector<std::filesystem::path> FILES;
    if (!std::filesystem::is_directory(ADIRECTORY)) return FILES;
    for (const std::filesystem::directory_entry& ENTRY : std::filesystem::directory_iterator(ADIRECTORY))
        if (ENTRY.is_regular_file() && ENTRY.path().filename().string()[0] != '.') FILES.push_back(ENTRY.path());
    std::sort(FILES.begin(), FILES.end());
    return FILES;
}

// Both the corpus and the regressions of a target.
inline std::vector<std::filesystem::path> INPUTSOF(const std::string& ATARGET) {
    std::vector<std::filesystem::path> FILES;
    for (const char* KIND : {"corpus", "regressions"})
        for (std::filesystem::path& FILE : INPUTSIN(FUZZDIRECTORY / KIND / ATARGET)) FILES.push_back(std::move(FILE));
    std::sort(FILES.begin(), FILES.end());
    return FILES;
}

inline std::vector<std::uint8_t> READBYTES(const std::filesystem::path& AFILE) {
    std::ifstream IN(AFILE, std::ios::binary);
    return {std::istreambuf_iterator<char>(IN), std::istreambuf_iterator<char>()};
}

}  // namespace KEPTINPUTS
