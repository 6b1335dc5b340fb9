#include "common/update_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <stdexcept>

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

namespace {

// The journal of a change of several files: written and flushed, the directory synced.
void WriteJournal(const GameDirectory& directory, const std::vector<JournalEntry>& entries) {
  const std::string text = EncodeJournal(entries);
  // A journal that is already there belongs to a change nobody finished: it is never
  // written over. Once written, it stands on disk before the first rename.
  CreateExclusively(directory, std::string(kJournalFileName),
                    std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                    "cannot create the journal of the change");
}

void RemoveJournal(const GameDirectory& directory) {
  if (::unlink((directory.Root() / kJournalFileName).c_str()) != 0 && errno != ENOENT) {
    throw IoError::FromErrno(errno, std::string(kJournalFileName), "cannot remove");
  }
}

// Renames the scratch files over their files (`targets`, `sizes`) in the order given, under a
// journal naming them when there are several, then syncs (Synced) and removes the journal.
// The scratch files are removed when the change fails before its first rename. The files in
// `removals` are removed after the last rename, as part of the change.
void PutScratchesInPlace(const GameDirectory& directory, const std::vector<ScratchFile>& scratches,
                         const std::vector<std::string>& targets, const std::vector<std::uint64_t>& sizes,
                         Durability durability, std::span<const std::string> removals = {}) {
  const std::filesystem::path& root = directory.Root();
  auto removeScratches = [&] {
    for (const ScratchFile& scratch : scratches) ::unlink(scratch.path.c_str());
  };
  // One file needs no journal: its rename alone is all or nothing.
  const bool journaled = scratches.size() + removals.size() > 1;
  if (journaled) {
    std::vector<JournalEntry> entries;
    for (std::size_t i = 0; i < scratches.size(); ++i) {
      entries.push_back({std::filesystem::path(scratches[i].path).filename().string(), targets[i], sizes[i],
                         scratches[i].fileNumber});
    }
    for (const std::string& name : removals) entries.push_back(JournalEntry::Removal(name));
    try {
      WriteJournal(directory, entries);
    } catch (...) {
      removeScratches();
      throw;
    }
  }
  for (std::size_t i = 0; i < scratches.size(); ++i) {
    if (::rename(scratches[i].path.c_str(), (root / targets[i]).c_str()) == 0) continue;
    const int error = errno;
    if (i == 0) {
      // Nothing has changed yet: the change is dropped whole.
      removeScratches();
      if (journaled) ::unlink((root / kJournalFileName).c_str());
      throw IoError::FromErrno(error, targets[i], "cannot rename the scratch file over it");
    }
    // Part of the change stands: the journal stays, so that the next program to work here
    // finishes it.
    throw IoError::FromErrno(error, targets[i],
                             "cannot rename the scratch file over it (the change of " + NameList(targets) +
                                 " is finished by the next program that works here)");
  }
  if (durability == Durability::Synced) SyncDirectory(directory);
  if (!removals.empty()) {
    for (const std::string& name : removals) RemoveUnlessWriteProtected(directory, name);
    if (durability == Durability::Synced) SyncDirectory(directory);
  }
  if (journaled) {
    RemoveJournal(directory);
    if (durability == Durability::Synced) SyncDirectory(directory);
  }
}

}  // namespace

void ReplaceTogether(const GameDirectory& directory, std::span<const Replacement> replacements, Durability durability) {
  std::vector<std::string> targets;
  std::vector<ScratchFile> scratches;
  std::vector<std::uint64_t> sizes;
  try {
    for (const Replacement& replacement : replacements) {
      std::string target;
      // Only a journal needs the scratch files' inode numbers.
      scratches.push_back(WriteScratch(directory, replacement.name, std::span(&replacement.data, 1), durability,
                                       replacements.size() > 1, target));
      targets.push_back(std::move(target));
      sizes.push_back(replacement.data.size());
    }
  } catch (...) {
    for (const ScratchFile& scratch : scratches) ::unlink(scratch.path.c_str());
    throw;
  }
  PutScratchesInPlace(directory, scratches, targets, sizes, durability);
}

void PutInPlaceTogether(const GameDirectory& directory, std::span<StagedReplacement> staged,
                        std::span<const std::string> removals) {
  for (const std::string& name : removals) {
    // Anything else would make a journal that the next program drops as not ours.
    if (!IsRemovableByChange(name)) throw std::invalid_argument("a change removes only fish files: " + name);
  }
  std::vector<ScratchFile> scratches;
  std::vector<std::string> targets;
  std::vector<std::uint64_t> sizes;
  for (StagedReplacement& file : staged) {
    if (file.ScratchPath().empty()) continue;
    struct stat written {};
    if (::stat(file.ScratchPath().c_str(), &written) != 0) {
      const int error = errno;
      for (StagedReplacement& each : staged) each.Drop();
      throw IoError::FromErrno(error, file.Target(), "cannot check the scratch file");
    }
    scratches.push_back({file.ScratchPath(), written.st_ino});
    targets.push_back(file.Target());
    sizes.push_back(static_cast<std::uint64_t>(written.st_size));
  }
  // The scratch files are the change's own from here: it renames them or removes them.
  for (StagedReplacement& file : staged) file.Release();
  PutScratchesInPlace(directory, scratches, targets, sizes, Durability::Synced, removals);
}

JournalRecovery FinishInterruptedUpdate(const GameDirectory& directory) {
  const std::filesystem::path& root = directory.Root();
  JournalRecovery recovery;
  const std::string journalName(kJournalFileName);
  // On an ordinary day this failed open is all the check costs.
  Descriptor fd(OpenOwnRegularFile(root / journalName));
  if (fd.Get() < 0) {
    if (errno == ENOENT) return recovery;
    throw IoError::FromErrno(errno, journalName, "cannot open");
  }
  std::string text(kLongestJournal + 1, '\0');
  text.resize(ReadFully(fd.Get(), std::span(reinterpret_cast<std::uint8_t*>(text.data()), text.size()), journalName));
  fd.Close();

  recovery.outcome = JournalRecovery::Outcome::Dropped;
  const std::optional<std::vector<JournalEntry>> entries = DecodeJournal(text);
  if (!entries) {
    // Every rename comes after the journal is whole on disk: a torn one stopped before any.
    RemoveJournal(directory);
    SyncDirectory(directory);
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
    if (::lstat((root / entry.scratch).c_str(), &scratch) == 0) {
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
    if (::stat((root / entry.target).c_str(), &target) == 0 && target.st_ino == entry.fileNumber) {
      replaced.push_back(entry.target);
    } else {
      lost(entry, "is missing");
    }
  }

  if (!recovery.problem.empty()) {
    // Never followed into a state the update did not mean: what is left of it goes.
    for (const JournalEntry* entry : written) ::unlink((root / entry->scratch).c_str());
    RemoveJournal(directory);
    SyncDirectory(directory);
    recovery.problem += replaced.empty() ? "; no file was replaced"
                                         : "; " + NameList(replaced) + (replaced.size() == 1 ? " was" : " were") +
                                               " replaced already";
    return recovery;
  }

  // A write-protected file is never replaced, not even to finish an update: the journal
  // stays until the sysop decides.
  for (const JournalEntry* entry : written) {
    struct stat target {};
    if (::stat((root / entry->target).c_str(), &target) == 0) RefuseWriteProtected(directory, entry->target, target);
  }
  for (const JournalEntry* entry : written) {
    if (::rename((root / entry->scratch).c_str(), (root / entry->target).c_str()) != 0) {
      throw IoError::FromErrno(errno, entry->target,
                               "cannot finish the interrupted update: cannot rename the scratch file over it");
    }
  }
  SyncDirectory(directory);
  if (!removals.empty()) {
    // Removing a file a second time (a kill after the first) finds it gone: no harm.
    for (const std::string& name : removals) RemoveUnlessWriteProtected(directory, name);
    SyncDirectory(directory);
  }
  RemoveJournal(directory);
  SyncDirectory(directory);
  recovery.outcome = JournalRecovery::Outcome::Finished;
  return recovery;
}

void FinishInterruptedUpdateReporting(const GameDirectory& directory, LineConsole& console) {
  ShowRecovery(FinishInterruptedUpdate(directory), console);
}

}  // namespace mirelund
