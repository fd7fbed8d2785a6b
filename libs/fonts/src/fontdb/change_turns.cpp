// The change counter, the per-thread turn and the per-thread change record.
#include "vantrel/fonts/change_turns.hpp"

#include <atomic>

namespace vantrel::fonts {
namespace {

std::atomic<std::uint64_t> change_count{0};
thread_local const ChangeTurn* thread_turn = nullptr;
thread_local ChangeRecord thread_record;

}  // namespace

void set_thread_change_turn(const ChangeTurn* turn) { thread_turn = turn; }

void begin_change_record() { thread_record = ChangeRecord{}; }

ChangeRecord change_record() { return thread_record; }

std::uint64_t font_db_change_count() { return change_count.load(); }

void note_font_db_lookup() {
  if (!thread_record.first_lookup) thread_record.first_lookup = change_count.load();
}

void before_font_db_change() {
  note_font_db_lookup();
  if (thread_turn != nullptr && thread_turn->wait) thread_turn->wait();
}

void after_font_db_change() {
  change_count.fetch_add(1);
  ++thread_record.own_changes;
}

}  // namespace vantrel::fonts
