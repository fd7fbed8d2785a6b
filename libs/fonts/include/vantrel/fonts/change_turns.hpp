// Changes to the font database in a fixed order, for callers that draw
// several pieces of work (slides) at once.
//
// The database grows as work needs it (faces appended, variation instances
// built, families marked loaded, missing characters remembered), and later
// queries break ties and search by that history. A thread drawing work ahead
// installs a turn: every change first waits until the turn says the thread
// may change the database, so that no earlier work sees a change that later
// work made. Each thread also keeps a record of its current work: the
// database's change count at its first lookup and the changes it made, from
// which the caller tells whether an earlier piece of work changed the
// database after this one looked (and so must be drawn again).
#pragma once
#include <cstdint>
#include <functional>
#include <optional>

namespace vantrel::fonts {

struct ChangeTurn {
  // Returns once the calling thread may change the database. It may throw to
  // give the thread's work up; the exception leaves through the caller.
  std::function<void()> wait;
};

// Installs the calling thread's turn (borrowed), or with null lets the
// thread change the database at any time (the default).
void set_thread_change_turn(const ChangeTurn* turn);

// What the calling thread's current work did to the database.
struct ChangeRecord {
  // The change count at the work's first lookup; none before any lookup.
  std::optional<std::uint64_t> first_lookup;
  // Changes the work made itself.
  std::uint64_t own_changes = 0;
};

// Starts a new, empty record for the calling thread's next work.
void begin_change_record();
ChangeRecord change_record();

// Changes made to any font database of the process so far.
std::uint64_t font_db_change_count();

// Called by the database: a lookup of its history; a change about to be
// made (waits for the thread's turn; no database lock may be held); and a
// change completed (counted only once it is visible to every lookup).
void note_font_db_lookup();
void before_font_db_change();
void after_font_db_change();

}  // namespace vantrel::fonts
