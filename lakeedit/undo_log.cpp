/*
 * Keeps two stacks of changes: Record pushes onto done_ and empties undone_, while Undo and Redo
 * move the newest change from one stack to the other and return it.
 */
#include "lakeedit/undo_log.h"

namespace mirelund {

void UndoLog::Record(const LakeChange& change) {
  undone_.clear();
  done_.push_back(change);
  // Once there are more than kMostSteps changes, the oldest one is dropped.
  if (done_.size() > kMostSteps) done_.pop_front();
}

std::optional<LakeChange> UndoLog::Undo() {
  if (done_.empty()) return std::nullopt;
  undone_.push_back(done_.back());
  done_.pop_back();
  return undone_.back();
}

std::optional<LakeChange> UndoLog::Redo() {
  if (undone_.empty()) return std::nullopt;
  done_.push_back(undone_.back());
  undone_.pop_back();
  return done_.back();
}

void UndoLog::Clear() {
  done_.clear();
  undone_.clear();
}

}  // namespace mirelund
