// Turns a text drawing of a lake into its lake map file, rated as the lake editor's save
// rates it. Usage: lakedraw DRAWING OUTPUT-FILE
//
// A drawing holds "name:", "type:" and "boat: ROW COLUMN" lines, then a "depth:" section and
// a "cover:" section of 28 lines of 38 characters each, the inner cells of rows 2..29,
// columns 2..39 (the outer ring is always land). Lines starting with '#' outside the
// sections are remarks.
//   depth: '#' land, '1'..'8' depth 5..40 feet
//   cover: '.' open water on a clear bottom; surface covers (with their own bottom):
//          'L' lily pads, 'W' weed bed, 'T' standing timber, 'D' boat dock, 'B' brush pile;
//          bottoms under open water: 'l' lily pad stems, 'w' weeds, 't' timber, 'p' pilings,
//          'b' brush, 'r' rocky bottom, 'o' large boulders; '#' land
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/cover_rating.h"
#include "common/lake_map.h"

namespace {

using namespace mirelund;

constexpr int kInnerRows = 28;
constexpr int kInnerColumns = 38;

struct Cover {
  unsigned surface;
  unsigned bottom;
};

const std::map<char, Cover> kCovers = {
    {'.', {0, 0}}, {'L', {1, 1}}, {'W', {2, 2}}, {'T', {3, 3}}, {'D', {4, 4}}, {'B', {5, 5}},
    {'l', {0, 1}}, {'w', {0, 2}}, {'t', {0, 3}}, {'p', {0, 4}}, {'b', {0, 5}}, {'r', {0, 6}}, {'o', {0, 7}},
};

[[noreturn]] void Fail(const std::string& file, int line, const std::string& message) {
  throw std::runtime_error(file + ":" + std::to_string(line) + ": " + message);
}

LakeMapRecord ReadDrawing(const std::string& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error(file + ": cannot open");
  LakeMapRecord lake = LakeMapRecord::NewLake();
  std::vector<std::string> depth, cover;
  std::vector<std::string>* section = nullptr;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (section && static_cast<int>(section->size()) < kInnerRows) {
      if (static_cast<int>(line.size()) != kInnerColumns) Fail(file, number, "a map line holds 38 characters");
      section->push_back(line);
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) Fail(file, number, "expected 'key: value'");
    const std::string key = line.substr(0, colon);
    std::istringstream value(line.substr(colon + 1));
    if (key == "name") {
      std::string name = line.substr(colon + 1);
      name.erase(0, name.find_first_not_of(' '));
      if (name.size() > 25) Fail(file, number, "a lake name has at most 25 characters");
      lake.lakeName.SetText(name);
    } else if (key == "type") {
      value >> lake.lakeType;
    } else if (key == "boat") {
      int row = 0, column = 0;
      value >> row >> column;
      lake.boatStart = static_cast<std::uint16_t>(CellIndex(row, column));
    } else if (key == "depth") {
      section = &depth;
    } else if (key == "cover") {
      section = &cover;
    } else {
      Fail(file, number, "unknown key " + key);
    }
  }
  if (depth.size() != kInnerRows || cover.size() != kInnerRows) {
    throw std::runtime_error(file + ": the depth and cover sections need 28 lines each");
  }
  for (int r = 0; r < kInnerRows; ++r) {
    for (int c = 0; c < kInnerColumns; ++c) {
      const char d = depth[r][c];
      const char s = cover[r][c];
      std::uint16_t& cell = lake.CellAt(r + 2, c + 2);
      if ((d == '#') != (s == '#')) {
        throw std::runtime_error(file + ": row " + std::to_string(r + 2) + " column " + std::to_string(c + 2) +
                                 ": land in one section only");
      }
      if (d == '#') {
        cell = kLandCell;
        continue;
      }
      const auto found = kCovers.find(s);
      if (d < '1' || d > '8' || found == kCovers.end()) {
        throw std::runtime_error(file + ": row " + std::to_string(r + 2) + " column " + std::to_string(c + 2) +
                                 ": unknown depth or cover character");
      }
      cell = MakeCell(static_cast<unsigned>(d - '1'), found->second.bottom, found->second.surface, 0);
    }
  }
  if (lake.Cell(lake.boatStart) == kLandCell) throw std::runtime_error(file + ": the boat starts on land");
  return lake;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: lakedraw DRAWING OUTPUT-FILE\n";
    return 2;
  }
  try {
    LakeMapRecord lake = ReadDrawing(argv[1]);
    ComputeCoverRatings(lake);
    const LakeMapBytes bytes = lake.Encode();
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) throw std::runtime_error(std::string(argv[2]) + ": cannot write");
  } catch (const std::exception& error) {
    std::cerr << "lakedraw: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
