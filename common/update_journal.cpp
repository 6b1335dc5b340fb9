#include "common/update_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "common/data_files.h"
#include "common/descriptor.h"
#include "common/lake_files.h"
#include "common/text_fields.h"
#include "common/line_console.h"
#include "common/warnings.h"

namespace mirelund {

namespace {

constexpr std::string_view kHeader = "Mirelund update journal 1\n";
constexpr std::string_view kCheckPrefix = "check ";
constexpr std::size_t kCheckLineLength = kCheckPrefix.size() + 16 + 1;
// mkstemp's six letters and digits end every scratch file name.
constexpr std::size_t kRandomPartLength = 6;
// A journal names a few files; anything much longer is not one of ours.
constexpr std::size_t kLongestJournal = 64 * 1024;

// FNV-1a, 64 bits: enough to tell a journal cut short or changed from the one written.
std::uint64_t Fnv1a(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

std::string CheckLine(std::string_view body) {
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(Fnv1a(body)));
  return std::string(kCheckPrefix) + hex + "\n";
}

bool IsLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Reads the journal's text from the front.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}
  bool Literal(std::string_view expected) {
    if (text_.substr(0, expected.size()) != expected) return false;
    text_.remove_prefix(expected.size());
    return true;
  }
  std::optional<std::uint64_t> Number() {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text_.data(), text_.data() + text_.size(), value);
    if (error != std::errc() || end == text_.data()) return std::nullopt;
    text_.remove_prefix(static_cast<std::size_t>(end - text_.data()));
    return value;
  }
  std::optional<std::string_view> Take(std::uint64_t length) {
    if (length > text_.size()) return std::nullopt;
    const std::string_view taken = text_.substr(0, static_cast<std::size_t>(length));
    text_.remove_prefix(taken.size());
    return taken;
  }
  bool AtEnd() const { return text_.empty(); }

 private:
  std::string_view text_;
};

std::string Joined(const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
  return list;
}

}  // namespace

std::optional<std::string> ScratchTarget(std::string_view scratchName) {
  if (scratchName.size() < 1 + 1 + 1 + kRandomPartLength || scratchName.front() != '.') return std::nullopt;
  const std::size_t dot = scratchName.size() - kRandomPartLength - 1;
  if (scratchName[dot] != '.') return std::nullopt;
  const std::string_view random = scratchName.substr(dot + 1);
  if (!std::all_of(random.begin(), random.end(), IsLetterOrDigit)) return std::nullopt;
  const std::string_view target = scratchName.substr(1, dot - 1);
  if (target == "." || target == ".." || target.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos) {
    return std::nullopt;
  }
  return std::string(target);
}

bool IsRemovableByChange(std::string_view name) {
  if (name.size() <= kFishFilePrefix.size() || name.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos) {
    return false;
  }
  return UpperCase(name.substr(0, kFishFilePrefix.size())) == kFishFilePrefix;
}

std::string EncodeJournal(const std::vector<JournalEntry>& entries) {
  const auto removals = std::count_if(entries.begin(), entries.end(), [](const JournalEntry& e) { return e.removal; });
  std::string text(kHeader);
  text += std::to_string(entries.size() - static_cast<std::size_t>(removals)) + " files\n";
  for (const JournalEntry& entry : entries) {
    if (entry.removal) continue;
    text += std::to_string(entry.size) + " " + std::to_string(entry.fileNumber) + " " +
            std::to_string(entry.scratch.size()) + " " + entry.scratch + "\n";
  }
  if (removals > 0) {
    text += std::to_string(removals) + " removals\n";
    for (const JournalEntry& entry : entries) {
      if (entry.removal) text += std::to_string(entry.target.size()) + " " + entry.target + "\n";
    }
  }
  return text + CheckLine(text);
}

std::optional<std::vector<JournalEntry>> DecodeJournal(std::string_view text) {
  if (text.size() < kCheckLineLength) return std::nullopt;
  const std::string_view body = text.substr(0, text.size() - kCheckLineLength);
  if (text.substr(body.size()) != CheckLine(body)) return std::nullopt;

  Reader reader(body);
  std::optional<std::uint64_t> count;
  if (!reader.Literal(kHeader) || !(count = reader.Number()) || *count == 0 || !reader.Literal(" files\n")) {
    return std::nullopt;
  }
  std::vector<JournalEntry> entries;
  for (std::uint64_t i = 0; i < *count; ++i) {
    JournalEntry entry;
    std::optional<std::uint64_t> size, fileNumber, nameLength;
    std::optional<std::string_view> name;
    if (!(size = reader.Number()) || !reader.Literal(" ") || !(fileNumber = reader.Number()) ||
        !reader.Literal(" ") || !(nameLength = reader.Number()) || !reader.Literal(" ") ||
        !(name = reader.Take(*nameLength)) || !reader.Literal("\n")) {
      return std::nullopt;
    }
    std::optional<std::string> target = ScratchTarget(*name);
    if (!target) return std::nullopt;
    entries.push_back({std::string(*name), std::move(*target), *size, *fileNumber});
  }
  if (reader.AtEnd()) return entries;
  std::optional<std::uint64_t> removals;
  if (!(removals = reader.Number()) || *removals == 0 || !reader.Literal(" removals\n")) return std::nullopt;
  for (std::uint64_t i = 0; i < *removals; ++i) {
    std::optional<std::uint64_t> nameLength;
    std::optional<std::string_view> name;
    if (!(nameLength = reader.Number()) || !reader.Literal(" ") || !(name = reader.Take(*nameLength)) ||
        !reader.Literal("\n") || !IsRemovableByChange(*name)) {
      return std::nullopt;
    }
    entries.push_back(JournalEntry::Removal(std::string(*name)));
  }
  if (!reader.AtEnd()) return std::nullopt;
  return entries;
}

std::string JournalRecovery::Report() const {
  switch (outcome) {
    case Outcome::None:
      return {};
    case Outcome::Finished:
      return "Finished an interrupted update: " + Joined(files);
    case Outcome::Dropped:
      return files.empty() ? "Dropped an interrupted update: " + problem
                           : "Dropped an interrupted update of " + Joined(files) + ": " + problem;
  }
  return {};
}

void ShowRecovery(const JournalRecovery& recovery, LineConsole& console) {
  if (recovery.outcome == JournalRecovery::Outcome::Finished) {
    console.WriteCp437(recovery.Report());
    console.WriteLine();
  } else if (recovery.outcome == JournalRecovery::Outcome::Dropped) {
    Warn(recovery.Report());
  }
}

void GameDirectory::WriteJournal(const std::vector<JournalEntry>& entries) const {
  const std::string text = EncodeJournal(entries);
  // A journal that is already there belongs to a change nobody finished: it is never
  // written over. Once written, it stands on disk before the first rename.
  CreateExclusively(std::string(kJournalFileName),
                    std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                    "cannot create the journal of the change");
}

void GameDirectory::RemoveJournal() const {
  if (::unlink((root_ / kJournalFileName).c_str()) != 0 && errno != ENOENT) {
    throw IoError::FromErrno(errno, std::string(kJournalFileName), "cannot remove");
  }
}

JournalRecovery GameDirectory::FinishInterruptedUpdate() const {
  JournalRecovery recovery;
  const std::string journalName(kJournalFileName);
  // On an ordinary day this failed open is all the check costs.
  Descriptor fd(OpenOwnRegularFile(root_ / journalName));
  if (fd.Get() < 0) {
    if (errno == ENOENT) return recovery;
    throw IoError::FromErrno(errno, journalName, "cannot open");
  }
  std::string text(kLongestJournal + 1, '\0');
  std::size_t have = 0;
  while (have < text.size()) {
    const ssize_t n = ::read(fd.Get(), text.data() + have, text.size() - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw IoError::FromErrno(errno, journalName, "cannot read");
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  text.resize(have);
  fd.Close();

  recovery.outcome = JournalRecovery::Outcome::Dropped;
  const std::optional<std::vector<JournalEntry>> entries = DecodeJournal(text);
  if (!entries) {
    // Every rename comes after the journal is whole on disk: a torn one stopped before any.
    RemoveJournal();
    SyncDirectory();
    recovery.problem = "its journal " + journalName + " is torn (it was cut short before any file was replaced)";
    return recovery;
  }

  // Each entry is either renamed already (the file has the scratch file's inode now), still
  // to be renamed (its scratch file stands as the journal recorded it), or lost.
  // The first problem found is the one reported.
  std::vector<const JournalEntry*> written;  // scratch files of the update, not renamed yet
  std::vector<std::string> replaced;
  std::vector<std::string> removals;  // done after every rename, and only then
  auto lost = [&](const JournalEntry& entry, const std::string& how) {
    if (recovery.problem.empty()) recovery.problem = "the new " + entry.target + " (" + entry.scratch + ") " + how;
  };
  for (const JournalEntry& entry : *entries) {
    recovery.files.push_back(entry.target);
    if (entry.removal) {
      removals.push_back(entry.target);
      continue;
    }
    struct stat scratch {};
    if (::lstat((root_ / entry.scratch).c_str(), &scratch) == 0) {
      if (!S_ISREG(scratch.st_mode) || scratch.st_ino != entry.fileNumber) {
        lost(entry, "is not the file the update wrote");
        continue;
      }
      written.push_back(&entry);
      if (static_cast<std::uint64_t>(scratch.st_size) != entry.size) {
        lost(entry, "is " + std::to_string(scratch.st_size) + " bytes, not " + std::to_string(entry.size));
      }
      continue;
    }
    if (errno != ENOENT) throw IoError::FromErrno(errno, entry.scratch, "cannot look at the scratch file");
    struct stat target {};
    if (::stat((root_ / entry.target).c_str(), &target) == 0 && target.st_ino == entry.fileNumber) {
      replaced.push_back(entry.target);
    } else {
      lost(entry, "is missing");
    }
  }

  if (!recovery.problem.empty()) {
    // Never followed into a state the update did not mean: what is left of it goes.
    for (const JournalEntry* entry : written) ::unlink((root_ / entry->scratch).c_str());
    RemoveJournal();
    SyncDirectory();
    recovery.problem += replaced.empty() ? "; no file was replaced"
                                         : "; " + NameList(replaced) + (replaced.size() == 1 ? " was" : " were") +
                                               " replaced already";
    return recovery;
  }

  // A write-protected file is never replaced, not even to finish an update: the journal
  // stays until the sysop decides.
  for (const JournalEntry* entry : written) {
    struct stat target {};
    if (::stat((root_ / entry->target).c_str(), &target) == 0) RefuseWriteProtected(entry->target, target);
  }
  for (const JournalEntry* entry : written) {
    if (::rename((root_ / entry->scratch).c_str(), (root_ / entry->target).c_str()) != 0) {
      throw IoError::FromErrno(errno, entry->target,
                               "cannot finish the interrupted update: cannot rename the scratch file over it");
    }
  }
  SyncDirectory();
  if (!removals.empty()) {
    // Removing a file a second time (a kill after the first) finds it gone: no harm.
    for (const std::string& name : removals) RemoveUnlessWriteProtected(name);
    SyncDirectory();
  }
  RemoveJournal();
  SyncDirectory();
  recovery.outcome = JournalRecovery::Outcome::Finished;
  return recovery;
}

}  // namespace mirelund
