// Writes the sample tournament file of examples/game: this week's three leaders and last
// week's three winners. The content is fixed, so every run writes the same 180 bytes.
//
//   make_sample_tournament <output file>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string_view>

#include "common/tournament.h"
#include "common/weight.h"

namespace {

using namespace mirelund;

struct SamplePlace {
  std::string_view name;
  std::uint16_t score;
  unsigned pounds;
  unsigned ounces;
};

constexpr SamplePlace kThisWeek[kTournamentPlaces] = {
    {"Marta Keel", 412, 63, 9},
    {"Billy Rae Tanner", 287, 51, 2},
    {"Tommy", 96, 7, 14},
};
constexpr SamplePlace kLastWeek[kTournamentPlaces] = {
    {"Dora Whitfield", 535, 88, 1},
    {"Sam Okafor", 390, 61, 12},
    {"Ingrid Solberg", 122, 19, 5},
};

TournamentEntry EntryOf(const SamplePlace& place) {
  TournamentEntry entry;
  entry.Name.SetText(place.name);
  entry.Score = place.score;
  entry.Weight = MakeWeight(place.pounds, place.ounces);
  return entry;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_sample_tournament <output file>\n";
    return 2;
  }
  TournamentTable table;
  for (std::size_t place = 1; place <= kTournamentPlaces; ++place) {
    table.ThisWeek(place) = EntryOf(kThisWeek[place - 1]);
    table.LastWeek(place) = EntryOf(kLastWeek[place - 1]);
  }
  const TournamentBytes bytes = table.Encode();
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
