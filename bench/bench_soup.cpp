// Runs the Life engine over a 64 x 64 soup, for timing the whole process
// against another Life program on the same board.
//
//   bench_soup write SEED SOUP RLE   writes a one-third random soup twice: in
//                                    the shape file layout and as RLE with
//                                    the rule B3/S23 on a bounded 64 x 64 plane
//   bench_soup run SOUP GENERATIONS  reads the soup, runs it under 23/3 and
//                                    prints the population at the end
//
// The soup file is laid out like a shape file: "64 64", then 64 lines of 64
// characters, '*' a live cell and any other character a dead one. Shape
// files hold at most 48 x 48 cells, so this reads its own 64 x 64 one.

#include "LifeSimulation.h"
#include "Random.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int Size = 64;

using Soup = std::vector<std::string>;

Soup MakeSoup(unsigned seed)
{
    platform::RandSeed(seed);
    Soup soup(Size, std::string(Size, '.'));
    for (std::string& line : soup)
        for (char& cell : line)
            if (platform::Random(3) == 0)
                cell = '*';
    return soup;
}

// RLE: runs of 'b' (dead) and 'o' (live), rows ended by '$', the pattern by '!'.
std::string ToRle(const Soup& soup)
{
    std::string rle = "x = 64, y = 64, rule = B3/S23:P64,64\n";
    std::string line;
    for (std::size_t row = 0; row < soup.size(); ++row) {
        const std::string& cells = soup[row];
        for (std::size_t at = 0; at < cells.size();) {
            std::size_t end = at;
            while (end < cells.size() && cells[end] == cells[at])
                ++end;
            if (end - at > 1)
                line += std::to_string(end - at);
            line += cells[at] == '*' ? 'o' : 'b';
            at = end;
        }
        line += row + 1 < soup.size() ? '$' : '!';
        if (line.size() > 68) {
            rle += line + '\n';
            line.clear();
        }
    }
    return rle + line + '\n';
}

int Write(unsigned seed, const char* soupPath, const char* rlePath)
{
    const Soup soup = MakeSoup(seed);
    std::ofstream text(soupPath);
    text << Size << ' ' << Size << '\n';
    for (const std::string& line : soup)
        text << line << '\n';
    std::ofstream(rlePath) << ToRle(soup);
    if (!text) {
        std::cerr << "bench_soup: cannot write " << soupPath << '\n';
        return 1;
    }
    return 0;
}

bool Read(const char* path, CLifeSimulation& engine)
{
    std::ifstream file(path);
    int width = 0;
    int height = 0;
    if (!(file >> width >> height) || width != Size || height != Size) {
        std::cerr << "bench_soup: " << path << " is no 64 x 64 soup\n";
        return false;
    }
    std::string line;
    std::getline(file, line);
    LSArray_t board = engine.GetBoard();
    platform::RandSeed(1); // the colours do not change which cells live
    for (int row = 1; row <= Size && std::getline(file, line); ++row)
        for (int column = 1; column <= Size && column <= static_cast<int>(line.size()); ++column)
            if (line[static_cast<std::size_t>(column - 1)] == '*')
                board[static_cast<std::size_t>(engine.CellIndex(column, row))] =
                    static_cast<std::uint8_t>(1 + platform::Random(4));
    return true;
}

int Run(const char* soupPath, long generations)
{
    CLifeSimulation engine(Size, Size);
    if (!Read(soupPath, engine))
        return 1;
    for (long g = 0; g < generations; ++g)
        engine.NextGeneration();
    const LSArray_t board = engine.GetBoard();
    int live = 0;
    for (std::size_t i = 0; i < board.size(); ++i)
        live += board[i] != 0;
    std::printf("%ld: %d\n", generations, live);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "write" && argc == 5)
        return Write(static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)), argv[3], argv[4]);
    if (command == "run" && argc == 4)
        return Run(argv[2], std::strtol(argv[3], nullptr, 10));
    std::cerr << "usage: bench_soup write SEED SOUP RLE | bench_soup run SOUP GENERATIONS\n";
    return 2;
}
