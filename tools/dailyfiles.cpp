// Writes the player file, the tournament file and the news file of a game directory from a
// text a person can edit. Usage: dailyfiles SAMPLE-TEXT OUTPUT-DIRECTORY
//
// Lines of the text (blank lines and lines starting with '#' are remarks):
//   header weather=W day=D rollover=F          the header record of PLAYER.DAT
//   player days=N tally=A,B name=NAME          a player, in file order
//   tournament score=S weight=LB,OZ name=NAME  the next of the six TOURMENT.DAT entries
//   title TEXT / news TEXT                     a line of FISHNEWS.DAT
//   box date=YYYY-MM-DD weather=W              an issue box as the maintenance run writes it
// The game door's own bytes of each player get a fixed pattern, so that the sample shows
// whether they are carried through.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/file_replacement.h"
#include "common/player.h"
#include "common/tournament.h"
#include "common/weight.h"
#include "nightmaint/news.h"

namespace {

using namespace mirelund;

// The parsed text: players in file order with the header first, the tournament entries in order,
// and the news with each line already ended by CR LF.
struct Sample {
  std::vector<PlayerRecord> players;
  std::vector<TournamentEntry> tournament;
  std::string news;
};

// The "key=value" words of a line; "name=" takes the rest of the line.
std::map<std::string, std::string> Fields(const std::string& rest) {
  std::map<std::string, std::string> fields;
  std::istringstream words(rest);
  std::string word;
  while (words >> word) {
    const std::size_t equals = word.find('=');
    if (equals == std::string::npos) throw std::runtime_error("expected key=value, found " + word);
    std::string key = word.substr(0, equals);
    if (key == "name") {
      const std::size_t at = rest.find("name=");
      fields[key] = rest.substr(at + 5);
      break;
    }
    fields[key] = word.substr(equals + 1);
  }
  return fields;
}

std::uint16_t Number(const std::map<std::string, std::string>& fields, const std::string& key) {
  const auto found = fields.find(key);
  if (found == fields.end()) throw std::runtime_error("missing " + key + "=");
  // std::stoul throws on text that is not a number; ReadSample puts the file name and line number
  // in front of that error.
  return static_cast<std::uint16_t>(std::stoul(found->second));
}

// "tally=100,200" gives {100, 200}; a value with no comma throws.
std::pair<std::uint16_t, std::uint16_t> Pair(const std::map<std::string, std::string>& fields, const std::string& key) {
  const auto found = fields.find(key);
  if (found == fields.end()) throw std::runtime_error("missing " + key + "=");
  const std::size_t comma = found->second.find(',');
  if (comma == std::string::npos) throw std::runtime_error(key + "= needs two numbers");
  return {static_cast<std::uint16_t>(std::stoul(found->second.substr(0, comma))),
          static_cast<std::uint16_t>(std::stoul(found->second.substr(comma + 1)))};
}

// The text must read year, '-', month, '-', day; date.ok() rejects a month or day that does not
// exist, such as day 31 of a 30-day month. c_encoding() numbers Sunday 0 up to Saturday 6, the
// numbering IsWeekend in the roll-over tests.
GameDate DateOf(const std::string& text) {
  int year = 0;
  unsigned month = 0, day = 0;
  char dash1 = 0, dash2 = 0;
  std::istringstream in(text);
  in >> year >> dash1 >> month >> dash2 >> day;
  const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
  if (!in || dash1 != '-' || dash2 != '-' || !date.ok()) throw std::runtime_error("not a date: " + text);
  const std::chrono::weekday weekday{std::chrono::sys_days(date)};
  return GameDate{static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month), static_cast<std::uint16_t>(day),
                  static_cast<std::uint16_t>(weekday.c_encoding())};
}

// `number` is the record's index in the file, 1 for the first player since the header is 0; it
// seeds the DoorData pattern so each player's door bytes differ, and it also becomes Weather.
// fields.at throws std::out_of_range when name= is missing.
PlayerRecord Player(const std::map<std::string, std::string>& fields, std::size_t number) {
  PlayerRecord player;
  for (std::size_t i = 0; i < player.DoorData.size(); ++i) {
    player.DoorData[i] = static_cast<std::uint8_t>(number * 31 + i * 7 + 1);
  }
  player.Weather = static_cast<std::uint16_t>(number);
  player.Name.SetText(fields.at("name"));
  player.DaysAway = Number(fields, "days");
  std::tie(player.WeekTally1, player.WeekTally2) = Pair(fields, "tally");
  player.DayStamp = 0xFFFF;
  return player;
}

Sample ReadSample(const std::string& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error(file + ": cannot open");
  Sample sample;
  std::string line;
  // number also advances on remark lines, so error messages count every line of the text.
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t space = line.find(' ');
    const std::string kind = line.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    try {
      // Title and news lines are taken whole, without key=value parsing, so their text may hold
      // spaces and '=' freely.
      if (kind == "title" || kind == "news") {
        sample.news += rest + "\r\n";
        continue;
      }
      const auto fields = Fields(rest);
      if (kind == "header") {
        if (!sample.players.empty()) throw std::runtime_error("the header comes first");
        PlayerRecord header = NewPlayerHeader(Number(fields, "weather"), Number(fields, "day"));
        header.RolloverFlag = Number(fields, "rollover");
        sample.players.push_back(header);
      } else if (kind == "player") {
        if (sample.players.empty()) throw std::runtime_error("a player before the header");
        sample.players.push_back(Player(fields, sample.players.size()));
      } else if (kind == "tournament") {
        if (sample.tournament.size() == kTournamentEntries) throw std::runtime_error("more than six entries");
        // A "no one" entry starts from TournamentEntry::Empty() rather than a default entry; its
        // name, score and weight are then set from the line like any other.
        TournamentEntry entry = fields.at("name") == "no one" ? TournamentEntry::Empty() : TournamentEntry{};
        entry.Name.SetText(fields.at("name"));
        entry.Score = Number(fields, "score");
        const auto [pounds, ounces] = Pair(fields, "weight");
        entry.Weight = MakeWeight(pounds, ounces);
        sample.tournament.push_back(entry);
      } else if (kind == "box") {
        const auto found = fields.find("date");
        if (found == fields.end()) throw std::runtime_error("missing date=");
        // Each box is set off by two blank lines before it and one after.
        sample.news += "\r\n\r\n";
        for (const std::string& boxLine : IssueBoxLines(DateOf(found->second), Number(fields, "weather"))) {
          sample.news += boxLine + "\r\n";
        }
        sample.news += "\r\n";
      } else {
        throw std::runtime_error("unknown line kind " + kind);
      }
    } catch (const std::exception& error) {
      throw std::runtime_error(file + ":" + std::to_string(number) + ": " + error.what());
    }
  }
  // A header line and exactly kTournamentEntries tournament lines are required; player lines may
  // be absent.
  if (sample.players.empty()) throw std::runtime_error(file + ": no header line");
  if (sample.tournament.size() != kTournamentEntries) throw std::runtime_error(file + ": six tournament lines needed");
  return sample;
}

}  // namespace

// Exits with 2 on wrong arguments, 1 on any error and 0 on success. The three files are replaced
// one after another, so a failure on a later one leaves the earlier ones already written.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "Usage: dailyfiles SAMPLE-TEXT OUTPUT-DIRECTORY\n";
    return 2;
  }
  try {
    const Sample sample = ReadSample(argv[1]);
    const GameDirectory out(argv[2]);
    Replace(out, "PLAYER.DAT", EncodePlayerFile(sample.players));
    TournamentTable table;
    // ReadSample checked that there are exactly kTournamentEntries entries; they are copied into
    // the table in order.
    std::copy(sample.tournament.begin(), sample.tournament.end(), table.entries.begin());
    Replace(out, "TOURMENT.DAT", table.Encode());
    Replace(out, "FISHNEWS.DAT", std::vector<std::uint8_t>(sample.news.begin(), sample.news.end()));
  } catch (const std::exception& error) {
    std::cerr << "dailyfiles: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
