// The change counter, the per-thread turn and the per-thread change record.
#include <array>
#include <atomic>

#include "vantrel/fonts/font_db.hpp"

namespace vantrel::fonts {
namespace {

// Counts every step that changed the database, across all threads.
std::atomic<std::uint64_t> change_count{0};
// Counted changes by kind, then the steps that changed nothing.
std::array<std::atomic<std::uint64_t>, 4> step_counts{};
constexpr std::size_t NO_CHANGE_SLOT = 3;
// Each thread has its own turn and record, so setting one thread's turn does not affect another.
thread_local const ChangeTurn* thread_turn = nullptr;
thread_local ChangeRecord thread_record;

}  // namespace

void set_thread_change_turn(const ChangeTurn* turn) { thread_turn = turn; }

void begin_change_record() { thread_record = ChangeRecord{}; }

ChangeRecord change_record() { return thread_record; }

std::uint64_t font_db_change_count() { return change_count.load(); }

FontDbChangeCounts font_db_change_counts() {
  return {step_counts[static_cast<std::size_t>(FontDbChange::FacesAppended)].load(),
          step_counts[static_cast<std::size_t>(FontDbChange::VariationInstance)].load(),
          step_counts[static_cast<std::size_t>(FontDbChange::MissRemembered)].load(),
          step_counts[NO_CHANGE_SLOT].load()};
}

void note_font_db_lookup() {
  // Only the first lookup since begin_change_record stores the count; later lookups keep it.
  if (!thread_record.first_lookup) thread_record.first_lookup = change_count.load();
}

void before_font_db_change() {
  note_font_db_lookup();
  // The turn's wait, when set, runs before the caller makes its change, after the lookup is noted.
  if (thread_turn != nullptr && thread_turn->wait) thread_turn->wait();
}

void after_font_db_change(FontDbChange kind, bool changed) {
  // Steps that changed nothing are counted apart and leave change_count and own_changes untouched.
  if (!changed) {
    step_counts[NO_CHANGE_SLOT].fetch_add(1);
    return;
  }
  step_counts[static_cast<std::size_t>(kind)].fetch_add(1);
  change_count.fetch_add(1);
  ++thread_record.own_changes;
}

std::size_t font_db_face_count(const FontDb& db) {
  // A shared lock lets this read proceed alongside other shared holders.
  std::shared_lock lock(db.faces_lock);
  return db.faces.size();
}

}  // namespace vantrel::fonts
