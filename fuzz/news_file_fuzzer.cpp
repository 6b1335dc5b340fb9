// The news file FISHNEWS.DAT as the maintenance reads it: the date boxes counted, the oldest
// dropped, the day's box appended.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/game_date.h"
#include "fuzz/fuzz_support.h"
#include "nightmaint/news.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mirelund;
  using namespace mirelund::fuzz;
  const std::span<const std::uint8_t> text(data, size);
  const int boxes = CountIssues(text);
  Expect(boxes >= 0, "a count of boxes is never negative");

  const std::vector<std::uint8_t> trimmed = DropOldestIssue(text);
  // A text with boxes loses exactly one; std::max keeps a text with none at zero rather than
  // expecting minus one.
  Expect(CountIssues(trimmed) == std::max(boxes - 1, 0), "dropping the oldest box leaves the others");
  // No 0x1A byte is left in the trimmed text, wherever it stood in the input.
  Expect(std::find(trimmed.begin(), trimmed.end(), 0x1A) == trimmed.end(), "the end-of-file mark is gone");

  // A fixed date, so the expected box is the same on every run.
  const GameDate date{2026, 12, 5, 6};
  const std::vector<std::uint8_t> appended = AppendIssue(text, date, 2);
  // The expected tail is two CRLFs, each line of the box with its CRLF, then one more CRLF; it
  // must be built as AppendIssue builds it.
  std::string box = "\r\n\r\n";
  for (const std::string& line : IssueBoxLines(date, 2)) box += line + "\r\n";
  box += "\r\n";
  Expect(EndsWith(appended, box),
         "the day's box ends the file");
  // A text holding a 0x1A byte skips these two checks; only a text without one must be kept byte
  // for byte.
  if (std::find(text.begin(), text.end(), 0x1A) == text.end()) {
    Expect(appended.size() == size + box.size(), "a text without a mark is kept whole");
    Expect(CountIssues(appended) == boxes + 1, "the day's box counts");
  }
  return 0;
}
