#include "nightmaint/news.h"

#include <algorithm>
#include <string_view>

#include "common/dos_text.h"
#include "common/game_date.h"
#include "common/text_fields.h"
#include "common/weather.h"
#include "nightmaint/daily_jobs.h"

namespace mirelund {

namespace {

constexpr std::string_view kNewsTitle = "New Mirelund Herald";
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kLineBufferSize = 80;  // characters of a line beyond these are skipped
constexpr std::size_t kEndMarkSearch = 128;  // how far back from the end appending looks for the mark
constexpr int kMostIssues = 2;               // a third issue makes the oldest one go

// Box-drawing characters of code page 437.
constexpr char kTopLeft = static_cast<char>(218);
constexpr char kHorizontal = static_cast<char>(196);
constexpr char kTopRight = static_cast<char>(191);
constexpr char kVertical = static_cast<char>(179);
constexpr char kBottomLeft = static_cast<char>(kIssueBorderByte);
constexpr char kBottomRight = static_cast<char>(217);

// The next line of the text, cut to the game's line buffer.
bool NextLine(DosTextLines& lines, std::string_view& line) {
  if (!lines.Next(line)) return false;
  line = line.substr(0, std::min(line.size(), kLineBufferSize));
  return true;
}

bool IsIssueBorder(std::string_view line) { return line.size() >= 5 && line[4] == kBottomLeft; }

void Append(std::vector<std::uint8_t>& bytes, std::string_view text) { bytes.insert(bytes.end(), text.begin(), text.end()); }

}  // namespace

std::vector<std::string> IssueBoxLines(const GameDate& date, int weather) {
  const std::string margin = Spaces(4);
  const std::string border(42, kHorizontal);
  auto framed = [&](const std::string& inside) { return margin + kVertical + inside + kVertical; };
  return {
      margin + kTopLeft + border + kTopRight,
      framed(Spaces(10) + "The MRL Fishing Herald" + Spaces(10)),
      framed(Spaces(19) + std::string(TableEntry(kDayNames, date.dayOfWeek)) + Spaces(20)),
      framed(Spaces(14) + std::string(TableEntry(kMonthNames, date.month)) + " " + RightAligned(std::to_string(date.day), 2) + ", " +
             std::to_string(date.year) + Spaces(15)),
      framed(Spaces(5) + "Weather Forcast : " +  // the game's own spelling, kept
             std::string(TableEntry(kWeatherNames, static_cast<std::size_t>(weather))) + Spaces(6)),
      margin + kBottomLeft + border + kBottomRight,
  };
}

int CountIssues(std::span<const std::uint8_t> text) {
  DosTextLines lines(text);
  int count = 0;
  for (std::string_view line; NextLine(lines, line);) count += IsIssueBorder(line) ? 1 : 0;
  return count;
}

std::vector<std::uint8_t> DropOldestIssue(std::span<const std::uint8_t> text) {
  DosTextLines lines(text);
  std::string_view line;
  while (NextLine(lines, line) && !IsIssueBorder(line)) {
  }
  std::vector<std::uint8_t> kept;
  kept.reserve(text.size());
  while (NextLine(lines, line)) {
    Append(kept, line);
    Append(kept, kLineEnd);
  }
  return kept;
}

std::vector<std::uint8_t> AppendIssue(std::span<const std::uint8_t> text, const GameDate& date, int weather) {
  const std::size_t searchFrom = text.size() > kEndMarkSearch ? text.size() - kEndMarkSearch : 0;
  const auto mark = std::find(text.begin() + static_cast<std::ptrdiff_t>(searchFrom), text.end(), kEndOfFileMark);
  std::vector<std::uint8_t> result(text.begin(), mark);
  Append(result, kLineEnd);
  Append(result, kLineEnd);
  for (const std::string& boxLine : IssueBoxLines(date, weather)) {
    Append(result, boxLine);
    Append(result, kLineEnd);
  }
  Append(result, kLineEnd);
  return result;
}

StagedReplacement UpdateNews(MaintenanceRun& run) {
  run.console.WriteLine("Updateing Fishing Herald");  // the game's own spelling, kept
  std::vector<std::uint8_t> news;
  // Only a missing file starts a new paper; one that exists but cannot be read is an error.
  if (FileRead read = run.directory.Read(kNewsFileName, kWholeFile, kLargestNewsFile); !read.Missing()) {
    news = std::move(read).BytesOrThrow();
    if (CountIssues(news) > kMostIssues) news = DropOldestIssue(news);
  } else {
    Append(news, kNewsTitle);
    Append(news, kLineEnd);
  }
  // The trimmed text and the new box reach the disk together, in one replacement.
  return Stage(run.directory, kNewsFileName, AppendIssue(news, run.date, run.weather));
}

}  // namespace mirelund
