// The journal of an update of several files at once (the weekend roll-over replaces the
// tournament file and the player file together). Every new file is written to its scratch
// file first; then the journal, naming each scratch file, goes to disk; then the scratch files
// are renamed over their files one after the other; then the journal is removed. A program
// that finds a journal finishes the update it names before it touches the files, so a run
// killed between two renames never leaves half an update standing.
//
// The journal is a short text, `.mirelund-journal` in the game directory:
//
//   Mirelund update journal 1
//   2 files
//   180 1183921 20 .TOURMENT.DAT.Xa31Qz
//   2340 1183925 18 .PLAYER.DAT.p0Lk2W
//   check 5f1c0c2d9e4b7a61
//
// one line per scratch file in the order of the renames: its length in bytes, its inode
// number (the replaced file has that number once the rename is done), the length of its name
// and the name, which is "." + the name of the file it replaces + "." + six characters. A
// change that also removes files (a lake saved loses its fish file) names them after the
// scratch files, to be removed once every rename is done:
//
//   1 removals
//   11 FISHDAT.ABC
//
// each line the length of the name and the name; a journal of no removal has no such lines,
// as it always had. The last line is the FNV-1a hash of every byte before it, so a journal cut
// short or changed is known as torn.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_replacement.h"

namespace mirelund {

class LineConsole;

constexpr std::string_view kJournalFileName = ".mirelund-journal";

struct JournalEntry {
  std::string scratch;           // the scratch file's name in the game directory
  std::string target;            // the name of the file it replaces
  std::uint64_t size = 0;        // the scratch file's length in bytes
  std::uint64_t fileNumber = 0;  // its inode number, which the replaced file has after the rename
  // A file the change removes after its renames: only `target` is set.
  bool removal = false;

  static JournalEntry Removal(std::string name) {
    JournalEntry entry;
    entry.target = std::move(name);
    entry.removal = true;
    return entry;
  }

  bool operator==(const JournalEntry&) const = default;
};

// Whether a journal may name the file for removal: only a lake's fish file is ever removed by
// a change, so a journal naming any other file for it is not one of ours.
bool IsRemovableByChange(std::string_view name);

std::string EncodeJournal(const std::vector<JournalEntry>& entries);

// The entries of a journal, its renames in order, then its removals; nothing when it is torn:
// cut short, changed after it was written, or naming anything but scratch files of ours (and
// fish files for removal).
std::optional<std::vector<JournalEntry>> DecodeJournal(std::string_view text);

// What a program found when it looked for an interrupted update before its own work.
struct JournalRecovery {
  enum class Outcome {
    None,      // no journal: nothing was interrupted
    Finished,  // the update was rolled forward: every file it names is new now
    Dropped,   // the update could not be finished safely; its journal and scratch files are gone
  };
  Outcome outcome = Outcome::None;
  std::vector<std::string> files;  // the files the update replaces; none for a torn journal
  std::string problem;             // why an update was dropped

  // The line that tells the sysop what was done; empty when nothing was. Code page 437 bytes:
  // the file names are as the journal gave them.
  std::string Report() const;
};

// Replaces several files as one change: every new content is written to its scratch file
// first; then the journal names them all and goes to disk; then the scratch files are renamed
// over their files in the order given, and the journal is removed. A failure before the
// first rename leaves every file as it was; a run killed after it leaves the journal, and the
// next program to work here finishes the change (FinishInterruptedUpdate). A journal already
// there, of a change nobody finished, is never written over: the new change ends with error
// 17 (EEXIST) before any file changes. One file alone needs no journal: it is replaced as by
// Replace.
struct Replacement {
  std::string_view name;
  std::span<const std::uint8_t> data;
};
void ReplaceTogether(const GameDirectory& directory, std::span<const Replacement> replacements,
                     Durability durability = Durability::Synced);

// Puts staged files in place as one change under a journal, as ReplaceTogether does: the
// journal names every staged file and goes to disk before the first rename, and is removed
// after the last. A failure before the first rename drops every staged file and changes
// nothing. The files named in `removals` (fish files: IsRemovableByChange) are removed after
// the last rename, in the same change: a run killed at any moment leaves them beside the old
// files, or the new files without them once the next program has finished the change. A
// write-protected one is left in place, as RemoveEverySpelling leaves it.
void PutInPlaceTogether(const GameDirectory& directory, std::span<StagedReplacement> staged,
                        std::span<const std::string> removals = {});

// Finishes a change of several files that a killed program left half done: the scratch
// files its journal names that are not renamed yet are renamed over their files, in order,
// and the journal is removed; run again after a kill, it ends the same way. A journal that
// is torn, or whose scratch files are missing or not as it recorded them, is never
// followed: it is removed with the scratch files it names, and the files stay as they
// are. Every program that reads or writes the files such a change replaces calls this
// first, holding the writer lock (writer_lock.h).
JournalRecovery FinishInterruptedUpdate(const GameDirectory& directory);

// Tells the sysop of a line program (the maintenance, the bulletins) what was found: a finished
// update on a line of the console, a dropped one as a warning, nothing when there was no journal.
void ShowRecovery(const JournalRecovery& recovery, LineConsole& console);

// Finishes an interrupted update (FinishInterruptedUpdate) and tells the sysop of a line
// program what was found (ShowRecovery): what the maintenance and the bulletins do first.
void FinishInterruptedUpdateReporting(const GameDirectory& directory, LineConsole& console);

}  // namespace mirelund
