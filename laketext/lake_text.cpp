/*
 * Converts a lake map to an editable text and back. LakeToText decodes the bytes and renders them
 * as key lines, then depth, cover and optional rating grids, then "cell:" lines for the cells the
 * grids cannot show. LakeFromText parses such a text with TextReader and encodes the record it
 * builds. Reading takes two steps: key lines and grids are first collected into the reader's
 * state, and then Read checks the grid sizes, builds every cell from the grids or the listed
 * cells, and assembles the name field byte by byte. Any error throws LakeTextError with a line and
 * a character column.
 */
#include "laketext/lake_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/cover_rating.h"
#include "common/cp437.h"
#include "common/text_fields.h"
#include "common/utf8.h"

namespace mirelund {

namespace {

// The most text bytes a name holds; the name tail and the "name length" key are checked against it
// as well.
constexpr int kNameCharacters = 25;
// Upper-case digits only: the reader upper-cases a rating before looking it up, so the index found
// is the digit's value, e.g. 'c' becomes 'C', which is 12.
constexpr std::string_view kHexDigits = "0123456789ABCDEF";

// The cover grid's characters: a surface cover with the bottom of the same number, or a bottom
// under open water.
struct CoverSymbol {
  char symbol;
  unsigned surface;
  unsigned bottom;
};
// Upper-case letters are surface covers 1..5, each on the bottom of the same number; lower-case
// letters are bottoms 1..7 under surface 0. No pair appears twice, so each lookup finds at most
// one entry. A pair that is not here, such as surface 2 on bottom 5, makes the cell a listed one.
constexpr std::array<CoverSymbol, 13> kCoverSymbols = {{
    {'.', 0, 0}, {'L', 1, 1}, {'W', 2, 2}, {'T', 3, 3}, {'D', 4, 4}, {'B', 5, 5}, {'l', 0, 1},
    {'w', 0, 2}, {'t', 0, 3}, {'p', 0, 4}, {'b', 0, 5}, {'r', 0, 6}, {'o', 0, 7},
}};

constexpr char kLandSymbol = '#';
constexpr char kListedSymbol = '?';  // a cell given whole on a "cell:" line
constexpr std::uint16_t kLandCodes = MakeCell(kLandCode, kLandCode, kLandCode, 0);  // depth, bottom and surface all land

// A linear search of the table; it returns nothing for a pair that has no grid symbol.
std::optional<char> CoverSymbolOf(unsigned surface, unsigned bottom) {
  for (const CoverSymbol& entry : kCoverSymbols) {
    if (entry.surface == surface && entry.bottom == bottom) return entry.symbol;
  }
  return std::nullopt;
}

// Returns a pointer into the constant table, or null for a character that is not a cover symbol.
const CoverSymbol* CoverOfSymbol(char symbol) {
  for (const CoverSymbol& entry : kCoverSymbols) {
    if (entry.symbol == symbol) return &entry;
  }
  return nullptr;
}

// True only when every ring cell is exactly kLandCell, rating included; Render then leaves the
// ring out of the grids, which makes them one cell smaller at each edge.
bool RingIsLand(const LakeMapRecord& lake) {
  for (int row = 1; row <= kMapRows; ++row) {
    for (int column = 1; column <= kMapColumns; ++column) {
      if (IsOuterRing(row, column) && lake.CellAt(row, column) != kLandCell) return false;
    }
  }
  return true;
}

// The grids show a cell when it is whole land or water of a known depth and cover.
bool GridsShow(std::uint16_t cell) {
  // Land is matched with its rating masked off, so the rating grid can still carry it. Water needs
  // a depth code from 0 to 7 (shown as 1..8) and a cover pair that is in the table.
  if (WithCoverRating(cell, 0) == kLandCodes) return true;
  return DepthCode(cell) <= 7 && CoverSymbolOf(SurfaceCode(cell), BottomCode(cell)).has_value();
}

// Writes two digits per byte with single spaces between them, e.g. {0x4C, 0x0A} gives "4C 0A",
// which is the form HexBytes reads back.
void AppendHexBytes(std::string& out, const std::uint8_t* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) out += ' ';
    out += kHexDigits[bytes[i] >> 4];
    out += kHexDigits[bytes[i] & 0xF];
  }
}

// The header lines are # remarks that the reader skips. The key lines come next in a fixed order,
// then the grids, then the listed cells.
std::string Render(const LakeMapRecord& lake, bool withRatings, std::string_view source) {
  std::string out;
  out += "# Lake map";
  // The file name is shown as glyphs, like every name: a control byte in it would reach the
  // terminal, and a line end would start a line of its own that `make` reads as a key.
  if (!source.empty()) out.append(" ").append(Cp437ToUtf8(source));
  out += " as text; laketext make turns it back into the map.\n"
         "# depth: 1..8 = 5..40 feet, # land\n"
         "# cover: . open water; L lily pads, W weed bed, T standing timber, D boat dock,\n"
         "#   B brush pile (each on its own bottom); under open water: l lily pad stems,\n"
         "#   w weeds, t timber, p pilings, b brush, r rocky bottom, o large boulders; # land\n";
  if (withRatings) out += "# rating: the cover rating of each cell, 0..9 and A..F (10..15)\n";

  const auto& raw = lake.lakeName.raw;
  const std::size_t length = lake.lakeName.Length();
  const auto* name = raw.data() + 1;
  // A name with a zero byte within its length is written byte for byte in hexadecimal instead of
  // as text.
  if (std::find(name, name + length, 0) != name + length) {
    out += "name bytes: ";
    AppendHexBytes(out, name, length);
  } else {
    const std::string text = Cp437ToUtf8(lake.lakeName.Text());
    // Quotes keep leading or trailing blanks that the reader's trimming would drop, mark an empty
    // name, and cover a name that begins with a quote. TakeName removes only the outer pair, so `
    // Pond` is written as `" Pond"` and reads back with its blank.
    const bool quoted = text.empty() || text.front() == ' ' || text.back() == ' ' || text.front() == '"';
    out += "name: ";
    out += quoted ? '"' + text + '"' : text;
  }
  out += '\n';
  // A length byte past 25 cannot come from the text itself, so it gets a key of its own.
  if (raw[0] > kNameCharacters) out += "name length: " + std::to_string(raw[0]) + '\n';
  std::size_t tailEnd = raw.size();
  while (tailEnd > length + 1 && raw[tailEnd - 1] == 0) --tailEnd;
  if (tailEnd > length + 1) {
    out += "name tail: ";
    AppendHexBytes(out, raw.data() + length + 1, tailEnd - length - 1);
    out += '\n';
  }
  out += "type: " + std::to_string(lake.lakeType) + '\n';
  // A start for which IsCellIndex holds is written as a row and a column; any other value is kept
  // as a raw number, so it reads back unchanged.
  if (IsCellIndex(lake.boatStart)) {
    out += "boat: " + std::to_string(RowOfCell(lake.boatStart)) + ' ' + std::to_string(ColumnOfCell(lake.boatStart)) +
           '\n';
  } else {
    out += "boat: cell " + std::to_string(lake.boatStart) + '\n';
  }

  // With first set to 2, the ring is dropped on every side; lastRow and lastColumn mirror first,
  // so the rows run from 2 to kMapRows - 1.
  const int first = RingIsLand(lake) ? 2 : 1;
  const int lastRow = kMapRows + 1 - first;
  const int lastColumn = kMapColumns + 1 - first;
  // Every grid covers the same rows and columns, and a cell the grids cannot show is ? in each of
  // them, so the grids agree on the listed cells, as GridCell requires.
  const auto grid = [&](std::string_view heading, auto symbolOf) {
    out.append(heading).append(":\n");
    for (int row = first; row <= lastRow; ++row) {
      for (int column = first; column <= lastColumn; ++column) {
        const std::uint16_t cell = lake.CellAt(row, column);
        out += GridsShow(cell) ? symbolOf(cell) : kListedSymbol;
      }
      out += '\n';
    }
  };
  grid("depth", [](std::uint16_t cell) {
    // Depth code 0..7 is written as the digit one higher, e.g. code 3 becomes '4'.
    return IsLandCell(cell) ? kLandSymbol : static_cast<char>('1' + DepthCode(cell));
  });
  grid("cover", [](std::uint16_t cell) {
    // The dereference depends on GridsShow having already found this pair in the table.
    return IsLandCell(cell) ? kLandSymbol : *CoverSymbolOf(SurfaceCode(cell), BottomCode(cell));
  });
  // Each cell's cover rating is written as one hexadecimal digit, e.g. 12 as C.
  if (withRatings) grid("rating", [](std::uint16_t cell) { return kHexDigits[CoverRating(cell)]; });

  bool listed = false;
  // Every cell the grids cannot show, ring cells included, gets a "cell:" line with its full
  // 16-bit word; the explaining remark is written once, before the first of these lines.
  for (int row = 1; row <= kMapRows; ++row) {
    for (int column = 1; column <= kMapColumns; ++column) {
      const std::uint16_t cell = lake.CellAt(row, column);
      if (GridsShow(cell)) continue;
      if (!listed) out += "# The cells marked ?: row, column and the cell word in hexadecimal.\n";
      listed = true;
      out += "cell: " + std::to_string(row) + ' ' + std::to_string(column) + ' ';
      // Writes four hexadecimal digits, most significant first, e.g. 0x1A05 gives "1A05".
      for (int shift = 12; shift >= 0; shift -= 4) out += kHexDigits[(cell >> shift) & 0xF];
      out += '\n';
    }
  }
  return out;
}

// ---- Reading a text ----------------------------------------------------------------------

struct Line {
  int number;
  std::string_view text;
};

std::vector<Line> SplitLines(std::string_view text) {
  // Drops a UTF-8 byte order mark and one carriage return at the end of each line, so CRLF files
  // read the same. Lines are numbered from 1. A final newline adds no empty line, because the loop
  // stops once the text is used up.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<Line> lines;
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back({++number, line});
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// A part of a line, and the column (from 1, in characters) where it starts.
struct Field {
  std::string_view text;
  int column;
};

int CharacterCount(std::string_view text) {
  // Counts code points for error columns. A byte that is not valid UTF-8 counts as one character
  // and is skipped, so the loop always moves forward.
  int count = 0;
  for (std::size_t at = 0; at < text.size();) {
    const auto decoded = DecodeUtf8(text, at);
    at += decoded ? decoded->second : 1;
    ++count;
  }
  return count;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

Field Trimmed(Field field) {
  // The column grows with each leading blank removed, so it still points at the first character
  // kept.
  while (!field.text.empty() && IsBlank(field.text.front())) {
    field.text.remove_prefix(1);
    ++field.column;
  }
  while (!field.text.empty() && IsBlank(field.text.back())) field.text.remove_suffix(1);
  return field;
}

// The words of a field, split at blanks.
std::vector<Field> Words(Field field) {
  // A word's column is the field's column plus the characters before the word, e.g. the field "
  // 12 7" at column 6 gives "12" at column 8 and "7" at column 11.
  std::vector<Field> words;
  std::size_t at = 0;
  while (at < field.text.size()) {
    while (at < field.text.size() && IsBlank(field.text[at])) ++at;
    const std::size_t start = at;
    while (at < field.text.size() && !IsBlank(field.text[at])) ++at;
    if (at > start) {
      words.push_back({field.text.substr(start, at - start),
                       field.column + CharacterCount(field.text.substr(0, start))});
    }
  }
  return words;
}

// One grid's lines and the line number of its heading, kept as views into the parsed text.
struct Section {
  int headingLine = 0;
  std::vector<Line> rows;
};

// Holds one parse. lines_ are views into the caller's text, which must outlive the reader. Key
// lines fill lake_, the name parts and listed_ as they come; grids are only stored, and Read turns
// them into cells after every line has been seen, so "cell:" lines may come before or after the
// grids.
class TextReader {
 public:
  explicit TextReader(std::string_view text) : lines_(SplitLines(text)) {}

  LakeMapBytes Read();

 private:
  // Every error ends the parse at once; no later error is looked for.
  [[noreturn]] static void Fail(int line, int column, const std::string& message) {
    throw LakeTextError(line, column, message);
  }

  void ReadKeyLine(const Line& line, std::size_t& next);
  void ReadSection(Section& section, const Line& heading, std::size_t& next);
  void TakeName(const Line& line, Field value);
  std::vector<std::uint8_t> HexBytes(const Line& line, Field value, std::size_t most, const char* what) const;
  long Number(const Line& line, Field word, long least, long most, const std::string& what) const;
  void TakeBoat(const Line& line, Field value);
  void TakeCell(const Line& line, Field value);
  std::vector<Field> ExactWords(const Line& line, Field value, std::size_t count, const std::string& form) const;
  void CheckOnce(const Line& line, const std::string& key, int column);
  std::uint16_t GridCell(int row, int column, bool ringInGrids);

  std::vector<Line> lines_;
  // Keys are stored lower-cased, as ReadKeyLine makes them.
  std::map<std::string, int> seen_;  // key -> line it was given on
  // Starts as a new lake, so any key that is not given keeps the new lake's value.
  LakeMapRecord lake_ = LakeMapRecord::NewLake();
  // The name used when neither "name:" nor "name bytes:" is given.
  std::vector<std::uint8_t> name_{'L', 'a', 'k', 'e', ' ', 'N', 'o', ' ', 'N', 'a', 'm', 'e'};
  std::vector<std::uint8_t> nameTail_;
  // The line is kept so that the check in Read can point at it.
  std::optional<std::pair<int, long>> nameLength_;  // line, value
  Section depth_, cover_, rating_;
  struct ListedCell {
    int line;
    std::uint16_t word;
    // Set when a ? cell in the grids takes this entry; Read fails on any entry left unused.
    bool used = false;
  };
  std::map<int, ListedCell> listed_;  // by cell index
};

void TextReader::CheckOnce(const Line& line, const std::string& key, int column) {
  // Only the first line of a key is stored, so the error for a repeat names both lines.
  const auto [where, fresh] = seen_.emplace(key, line.number);
  if (!fresh) {
    Fail(line.number, column, "\"" + key + ":\" is given twice (first on line " + std::to_string(where->second) + ")");
  }
}

long TextReader::Number(const Line& line, Field word, long least, long most, const std::string& what) const {
  long value = 0;
  const char* end = word.text.data() + word.text.size();
  // from_chars accepts a leading minus sign but no plus sign or blanks, and the whole word must be
  // consumed, so "12x" and "+3" fail. A value that overflows a long or falls outside the range
  // fails with the same message.
  const auto [stop, error] = std::from_chars(word.text.data(), end, value);
  if (error != std::errc() || stop != end || value < least || value > most) {
    Fail(line.number, word.column,
         what + " is a whole number from " + std::to_string(least) + " to " + std::to_string(most));
  }
  return value;
}

std::vector<Field> TextReader::ExactWords(const Line& line, Field value, std::size_t count,
                                          const std::string& form) const {
  std::vector<Field> words = Words(value);
  if (words.size() != count) {
    // With too many words, the error points at the first extra one; with too few, it points at the
    // start of the value.
    const int column = words.size() > count ? words[count].column : value.column;
    Fail(line.number, column, "expected " + form);
  }
  return words;
}

std::vector<std::uint8_t> TextReader::HexBytes(const Line& line, Field value, std::size_t most,
                                               const char* what) const {
  std::vector<std::uint8_t> bytes;
  for (const Field& word : Words(value)) {
    unsigned byte = 0;
    const char* end = word.text.data() + word.text.size();
    // Each word must be exactly two digits. Base-16 from_chars accepts either case, so "4c" is
    // 0x4C.
    const auto [stop, error] = std::from_chars(word.text.data(), end, byte, 16);
    if (word.text.size() != 2 || error != std::errc() || stop != end) {
      Fail(line.number, word.column, std::string(what) + " is a list of bytes as two hexadecimal digits each");
    }
    // Checked before the push, so exactly `most` bytes are accepted and the error points at the
    // first byte beyond them.
    if (bytes.size() == most) {
      Fail(line.number, word.column,
           std::string(what) + " holds at most " + std::to_string(most) + " bytes here");
    }
    bytes.push_back(static_cast<std::uint8_t>(byte));
  }
  return bytes;
}

void TextReader::TakeName(const Line& line, Field value) {
  value = Trimmed(value);
  std::string_view text = value.text;
  int column = value.column;
  // After trimming, only a quote at both ends is removed; blanks and quotes inside are kept as
  // they stand.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    text = text.substr(1, text.size() - 2);
    ++column;
  }
  name_.clear();
  // The column advances once per decoded character, so errors point at characters, not bytes. Each
  // character must map to one code page 437 byte.
  for (std::size_t at = 0; at < text.size(); ++column) {
    const auto decoded = DecodeUtf8(text, at);
    if (!decoded) Fail(line.number, column, "the name is not UTF-8 text here");
    const auto byte = UnicodeToCp437(decoded->first);
    if (!byte) Fail(line.number, column, "this character of the name is not in the PC character set");
    // Checked before the push, so 25 characters pass and the 26th is the one reported.
    if (name_.size() == kNameCharacters) Fail(line.number, column, "a lake name has at most 25 characters");
    name_.push_back(*byte);
    at += decoded->second;
  }
}

void TextReader::TakeBoat(const Line& line, Field value) {
  const std::vector<Field> words = Words(value);
  // The raw form takes any 16-bit value, which matches what Render writes for a start that is not
  // a cell index.
  if (!words.empty() && words[0].text == "cell") {
    const auto index = ExactWords(line, value, 2, "\"boat: cell N\"");
    lake_.boatStart = static_cast<std::uint16_t>(Number(line, index[1], 0, 65535, "the boat's cell index"));
    return;
  }
  const auto place = ExactWords(line, value, 2, "\"boat: ROW COLUMN\" (or \"boat: cell N\")");
  const long row = Number(line, place[0], 1, kMapRows, "a row");
  const long column = Number(line, place[1], 1, kMapColumns, "a column");
  lake_.boatStart = static_cast<std::uint16_t>(CellIndex(static_cast<int>(row), static_cast<int>(column)));
}

void TextReader::TakeCell(const Line& line, Field value) {
  const auto words = ExactWords(line, value, 3, "\"cell: ROW COLUMN WORD\", the word in hexadecimal");
  const int row = static_cast<int>(Number(line, words[0], 1, kMapRows, "a row"));
  const int column = static_cast<int>(Number(line, words[1], 1, kMapColumns, "a column"));
  unsigned word = 0;
  const char* end = words[2].text.data() + words[2].text.size();
  const auto [stop, error] = std::from_chars(words[2].text.data(), end, word, 16);
  // At most four digits fit 16 bits, so the cast cannot lose bits; "0" and "00FF" are both
  // accepted.
  if (words[2].text.size() > 4 || error != std::errc() || stop != end) {
    Fail(line.number, words[2].column, "a cell word is 1 to 4 hexadecimal digits");
  }
  // Cells are keyed by index, so a second line for the same row and column fails even when it
  // gives the same word.
  const auto [where, fresh] = listed_.emplace(CellIndex(row, column), ListedCell{line.number, static_cast<std::uint16_t>(word)});
  if (!fresh) {
    Fail(line.number, words[0].column,
         "this cell is given twice (first on line " + std::to_string(where->second.line) + ")");
  }
}

void TextReader::ReadSection(Section& section, const Line& heading, std::size_t& next) {
  section.headingLine = heading.number;
  std::size_t width = 0;
  std::size_t rows = 0;
  // The first line's width sets the grid's size: kMapColumns - 2 bytes means the ring is left out
  // and kMapRows - 2 lines follow, while kMapColumns means the whole map. Later lines must match
  // that width. Lines are taken as they stand, so a remark, a blank line or a trailing space
  // inside a grid breaks it. Widths are measured in bytes, but the messages count characters.
  while (rows == 0 || section.rows.size() < rows) {
    if (next == lines_.size()) {
      // The missing line is reported one past the last grid line read; before any line is read,
      // the count given is the one without the ring.
      Fail(heading.number + static_cast<int>(section.rows.size()) + 1, 1,
           "the grid ends after " + std::to_string(section.rows.size()) + " of its " +
               std::to_string(rows == 0 ? kMapRows - 2 : rows) + " lines");
    }
    const Line& line = lines_[next++];
    if (rows == 0) {
      width = line.text.size();
      if (width == kMapColumns - 2) {
        rows = kMapRows - 2;
      } else if (width == kMapColumns) {
        rows = kMapRows;
      } else {
        Fail(line.number, 1,
             "a grid line holds 38 characters (40 with the land ring), this one " +
                 std::to_string(CharacterCount(line.text)));
      }
    } else if (line.text.size() != width) {
      // The column points just past the shorter of the two lengths.
      Fail(line.number, static_cast<int>(std::min(line.text.size(), width)) + 1,
           "a grid line holds " + std::to_string(width) + " characters like the first of its grid, this one " +
               std::to_string(CharacterCount(line.text)));
    }
    section.rows.push_back(line);
  }
}

void TextReader::ReadKeyLine(const Line& line, std::size_t& next) {
  // The key is everything before the first colon, trimmed and lower-cased, so "Name :" gives the
  // key name. The value's column is the character count before the colon plus two, which is the
  // character after the colon.
  const std::size_t colon = line.text.find(':');
  if (colon == std::string_view::npos) {
    Fail(line.number, 1, "expected \"key: value\", a grid heading (\"depth:\", \"cover:\", \"rating:\") or a remark (#)");
  }
  const Field keyField = Trimmed({line.text.substr(0, colon), 1});
  std::string key(keyField.text);
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const Field value{line.text.substr(colon + 1), static_cast<int>(CharacterCount(line.text.substr(0, colon))) + 2};

  if (key == "depth" || key == "cover" || key == "rating") {
    CheckOnce(line, key, keyField.column);
    if (!Trimmed(value).text.empty()) Fail(line.number, Trimmed(value).column, "the grid starts on the next line");
    ReadSection(key == "depth" ? depth_ : key == "cover" ? cover_ : rating_, line, next);
  } else if (key == "cell") {
    TakeCell(line, value);
  } else if (key == "name" || key == "name bytes") {
    // Either key counts as the name, so a second line of either kind fails here; CheckOnce then
    // records the key.
    if (seen_.count("name") || seen_.count("name bytes")) {
      Fail(line.number, keyField.column, "the name is given twice (\"name:\" or \"name bytes:\")");
    }
    CheckOnce(line, key, keyField.column);
    if (key == "name") {
      TakeName(line, value);
    } else {
      // The bytes go into name_ without any character check, so any byte, zero included, can be
      // given.
      name_ = HexBytes(line, value, kNameCharacters, "the name's bytes");
    }
  } else if (key == "name tail") {
    CheckOnce(line, key, keyField.column);
    nameTail_ = HexBytes(line, value, kNameCharacters, "the name's tail");
  } else if (key == "name length") {
    CheckOnce(line, key, keyField.column);
    const auto words = ExactWords(line, value, 1, "one number");
    // Only 26..255 is accepted, since a length within 25 comes from the name itself.
    nameLength_ = {line.number, Number(line, words[0], kNameCharacters + 1, 255, "a name length beyond the name")};
  } else if (key == "type") {
    CheckOnce(line, key, keyField.column);
    const auto words = ExactWords(line, value, 1, "one number");
    lake_.lakeType = static_cast<std::uint16_t>(Number(line, words[0], 0, 65535, "a lake type"));
  } else if (key == "boat") {
    CheckOnce(line, key, keyField.column);
    TakeBoat(line, value);
  } else {
    Fail(line.number, keyField.column,
         "unknown key \"" + std::string(keyField.text) +
             "\" (known: name, name bytes, name tail, name length, type, boat, cell, depth, cover, rating)");
  }
}

// The word of the grid cell at (row, column) of the grids, which hold the ring or not.
std::uint16_t TextReader::GridCell(int row, int column, bool ringInGrids) {
  const int r = ringInGrids ? row - 1 : row - 2;
  const int c = ringInGrids ? column - 1 : column - 2;
  const Line& depthLine = depth_.rows[static_cast<std::size_t>(r)];
  const Line& coverLine = cover_.rows[static_cast<std::size_t>(r)];
  // Without a rating grid, q is taken as ?, so the all-? test below holds whenever depth and cover
  // are both ?.
  const Line* ratingLine = rating_.rows.empty() ? nullptr : &rating_.rows[static_cast<std::size_t>(r)];
  const char d = depthLine.text[static_cast<std::size_t>(c)];
  const char s = coverLine.text[static_cast<std::size_t>(c)];
  const char q = ratingLine ? ratingLine->text[static_cast<std::size_t>(c)] : kListedSymbol;
  const int at = c + 1;
  const int index = CellIndex(row, column);

  // A ? in any grid needs a ? in every grid; the first grid without one is the grid reported.
  if (d == kListedSymbol || s == kListedSymbol || (ratingLine && q == kListedSymbol)) {
    if (d != kListedSymbol || s != kListedSymbol || q != kListedSymbol) {
      const Line* odd = d != kListedSymbol ? &depthLine : s != kListedSymbol ? &coverLine : ratingLine;
      Fail(odd->number, at, "a cell marked ? in one grid is marked ? in every grid");
    }
    const auto listed = listed_.find(index);
    if (listed == listed_.end()) {
      Fail(depthLine.number, at,
           "no \"cell:\" line gives this cell (row " + std::to_string(row) + ", column " + std::to_string(column) + ")");
    }
    listed->second.used = true;
    return listed->second.word;
  }

  std::uint16_t word = 0;
  // Land needs # in both depth and cover, and the cell gets land codes in depth, bottom and
  // surface.
  if (d == kLandSymbol) {
    if (s != kLandSymbol) Fail(coverLine.number, at, "the depth grid shows land here and this grid water");
    word = kLandCodes;
  } else {
    if (d < '1' || d > '8') Fail(depthLine.number, at, "a depth is 1 to 8, # for land, or ? for a cell given on a \"cell:\" line");
    if (s == kLandSymbol) Fail(coverLine.number, at, "the depth grid shows water here and this grid land");
    const CoverSymbol* cover = CoverOfSymbol(s);
    if (!cover) Fail(coverLine.number, at, "a cover is one of . L W T D B l w t p b r o, # for land, or ?");
    // Depth digit '1'..'8' becomes code 0..7, e.g. '4' with 'w' gives depth 3, bottom 2 and
    // surface 0.
    word = MakeCell(static_cast<unsigned>(d - '1'), cover->bottom, cover->surface, 0);
  }
  // A rating digit may be in either case and replaces the rating in the word. Without a rating
  // grid, land becomes kLandCell and ratings are left to ComputeCoverRatings in Read.
  if (ratingLine) {
    const std::size_t digit = kHexDigits.find(UpperCase(q));
    if (digit == std::string_view::npos) Fail(ratingLine->number, at, "a rating is a hexadecimal digit 0..F, or ?");
    word = WithCoverRating(word, static_cast<unsigned>(digit));
  } else if (word == kLandCodes) {
    word = kLandCell;
  }
  return word;
}

LakeMapBytes TextReader::Read() {
  // Blank and # lines are skipped only between keys; ReadKeyLine moves next past a grid's lines.
  for (std::size_t next = 0; next < lines_.size();) {
    const Line& line = lines_[next++];
    const Field content = Trimmed({line.text, 1});
    if (content.text.empty() || content.text.front() == '#') continue;
    ReadKeyLine(line, next);
  }

  // Errors about the text as a whole point one line past its end.
  const int end = static_cast<int>(lines_.size()) + 1;
  if (depth_.rows.empty()) Fail(end, 1, "the text has no depth grid (\"depth:\")");
  if (cover_.rows.empty()) Fail(end, 1, "the text has no cover grid (\"cover:\")");
  const std::size_t size = depth_.rows.size();
  // The rating grid is optional, but when it is given it must match the depth grid's size, as the
  // cover grid must.
  for (const Section* section : {&cover_, &rating_}) {
    if (!section->rows.empty() && section->rows.size() != size) {
      Fail(section->headingLine, 1,
           "this grid and the depth grid differ in size (one holds the land ring, the other not)");
    }
  }
  // The size decides whether the grids hold the ring; without it, the ring cells keep the values
  // lake_ started with.
  const bool ringInGrids = size == static_cast<std::size_t>(kMapRows);
  const int first = ringInGrids ? 1 : 2;
  for (int row = first; row <= kMapRows + 1 - first; ++row) {
    for (int column = first; column <= kMapColumns + 1 - first; ++column) {
      lake_.CellAt(row, column) = GridCell(row, column, ringInGrids);
    }
  }
  // A listed cell that no ? in the grids took is an error. When the grids leave the ring out and
  // the cell lies on it, the message says how to include the ring.
  for (const auto& [index, listed] : listed_) {
    if (!listed.used) {
      Fail(listed.line, 1,
           ringInGrids || !IsOuterRing(RowOfCell(index), ColumnOfCell(index))
               ? "this cell is not marked ? in the grids"
               : "the grids leave out the land ring: draw them with 30 lines of 40 to give a ring cell");
    }
  }
  // Ratings are computed only after every cell is in place.
  if (rating_.rows.empty()) ComputeCoverRatings(lake_);

  auto& raw = lake_.lakeName.raw;
  // The field is zero-filled first, so bytes past the name and tail come out zero, which matches
  // Render leaving trailing zeros out.
  raw.fill(0);
  raw[0] = static_cast<std::uint8_t>(name_.size());
  std::copy(name_.begin(), name_.end(), raw.begin() + 1);
  // The "name length" value replaces the length byte and is accepted only with a full 25-byte
  // name.
  if (nameLength_) {
    if (name_.size() != kNameCharacters) {
      Fail(nameLength_->first, 1, "a name length beyond 25 needs a name of 25 characters");
    }
    raw[0] = static_cast<std::uint8_t>(nameLength_->second);
  }
  if (!nameTail_.empty()) {
    // The tail follows directly after the name's bytes, and the two together must fit in 25 bytes.
    if (name_.size() + nameTail_.size() > kNameCharacters) {
      Fail(seen_["name tail"], 1,
           "the name and its tail hold more than 25 characters: the name has " + std::to_string(name_.size()));
    }
    std::copy(nameTail_.begin(), nameTail_.end(), raw.begin() + 1 + static_cast<std::ptrdiff_t>(name_.size()));
  }
  return lake_.Encode();
}

}  // namespace

std::string LakeToText(const LakeMapBytes& bytes, std::string_view source) {
  // Each try renders the whole text and parses it back; the first text that gives exactly the same
  // bytes is returned, and if neither does, logic_error is thrown.
  const LakeMapRecord lake = LakeMapRecord::Decode(bytes);
  // The short form leaves the ratings to be computed; it serves where that gives them back.
  for (const bool withRatings : {false, true}) {
    std::string text = Render(lake, withRatings, source);
    if (LakeFromText(text) == bytes) return text;
  }
  throw std::logic_error("the text of a lake map does not give the map back");
}

// Each call parses with a fresh reader, so nothing carries over between texts.
LakeMapBytes LakeFromText(std::string_view text) { return TextReader(text).Read(); }

}  // namespace mirelund
