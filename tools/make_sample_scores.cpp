// Writes the sample record fish file of examples/game: records for some species, open
// slots for the others. The content is fixed, so every run writes the same 12960 bytes.
//
//   make_sample_scores <output file>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string_view>

#include "common/record_fish.h"
#include "common/weight.h"

namespace {

using namespace mirelund;

struct SampleRecord {
  int species;
  int entry;  // 1..3: first to third record
  std::string_view angler;
  unsigned pounds;
  unsigned ounces;
  std::string_view lake;
};

// Heaviest first within each species, caught on the sample game's lakes where the species
// lives; the species left out keep three open slots.
constexpr SampleRecord kSampleRecords[] = {
    {1, 1, "Kari Brook", 11, 4, "Muddy Bottom Pond"},
    {1, 2, "Sven the Sunburnt", 9, 13, "Big River Reservoir"},
    {1, 3, "Jonas Reed", 8, 2, "Clearwater Lake"},
    {2, 1, "Marta Lindqvist", 12, 7, "Northwoods Lake"},
    {2, 2, "Kari Brook", 10, 0, "Clearwater Lake"},
    {4, 1, "Old Pete", 31, 9, "Northwoods Lake"},
    {5, 1, "Billy Rae Tanner", 42, 15, "Big River Reservoir"},
    {5, 2, "Sven the Sunburnt", 38, 1, "Muddy Bottom Pond"},
    {5, 3, "Jo", 20, 8, "Muddy Bottom Pond"},
    {7, 1, "Marta Lindqvist", 47, 3, "Northwoods Lake"},
    {8, 1, "Ingrid Solberg", 36, 12, "Salmon Bay"},
    {12, 1, "Ingrid Solberg", 14, 6, "Trout Run Lake"},
    {14, 1, "Old Pete", 2, 1, "Muddy Bottom Pond"},
    {14, 2, "Jonas Reed", 1, 15, "Twin Coves"},
    {14, 3, "Kari Brook", 1, 12, "Clearwater Lake"},
    {16, 1, "Ingrid Solberg", 2, 14, "Northwoods Lake"},
    {16, 2, "Jo", 2, 3, "Twin Coves"},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_sample_scores <output file>\n";
    return 2;
  }
  RecordFishTable table;
  for (const SampleRecord& record : kSampleRecords) {
    RecordFishEntry& entry = table.Entry(record.species, record.entry);
    entry.Name.SetText(record.angler);
    entry.Weight = MakeWeight(record.pounds, record.ounces);
    entry.Lake.SetText(record.lake);
  }
  const RecordFishBytes bytes = table.Encode();
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
