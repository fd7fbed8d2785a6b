// Changes of the database in a thread's turn: which steps wait for the turn,
// which are counted as changes, and a turn that gives the work up.
#include <gtest/gtest.h>

#include "font_test_support.hpp"
#include "vantrel/fonts/fallback.hpp"
#include "vantrel/fonts/fonts.hpp"
#include "vantrel/fonts/resolve.hpp"

namespace vantrel::fonts {
namespace {
using testing::fixture;

// Thrown from the turn callback to abandon a change in mid-step; the tests catch it by this type.
struct GiveUp {};

// Counts the waits of the calling thread's turn while installed.
class CountedTurn : public ::testing::Test {
 protected:
  // Installs the counting turn for this thread and begins a change record, so change_record() sees
  // only this test's changes.
  void SetUp() override {
    set_thread_change_turn(&turn_);
    begin_change_record();
  }
  // Uninstalls the turn so later tests on the thread do not call into this destroyed fixture.
  void TearDown() override { set_thread_change_turn(nullptr); }

  std::unique_ptr<FontDb> db_ = new_font_db({fixture("families")});
  int waits_ = 0;
  bool give_up_ = false;
  // Runs each time a step waits for the turn. When give_up_ is set, it throws out of the waiting
  // step before that step changes anything.
  ChangeTurn turn_{[this] {
    ++waits_;
    if (give_up_) throw GiveUp{};
  }};
};

// An unknown family is still entered in loaded_families under its lowercased name, without a wait
// and without raising the global count. The record's first_lookup holds the count seen at that
// lookup.
TEST_F(CountedTurn, AFamilyOutsideTheCatalogueIsMarkedWithoutWaitingOrCounting) {
  const std::uint64_t changes = font_db_change_count();
  EXPECT_FALSE(query_family_face(*db_, "Nowhere Sans", "Regular"));
  EXPECT_TRUE(db_->loaded_families.contains("nowhere sans"));
  EXPECT_EQ(waits_, 0);
  EXPECT_EQ(font_db_change_count(), changes);
  const ChangeRecord record = change_record();
  ASSERT_TRUE(record.first_lookup);
  EXPECT_EQ(*record.first_lookup, changes);
  EXPECT_EQ(record.own_changes, 0u);
}

// The second style of an already loaded family is served from that load, so there is one wait, one
// counted change and one appended face.
TEST_F(CountedTurn, LoadingAFamilyWaitsOnceAndCountsOneChange) {
  const std::uint64_t changes = font_db_change_count();
  const std::uint64_t appended = font_db_change_counts().faces_appended;
  ASSERT_TRUE(query_family_face(*db_, "Carlito", "Regular"));
  ASSERT_TRUE(query_family_face(*db_, "Carlito", "Bold"));
  EXPECT_EQ(waits_, 1);
  EXPECT_EQ(font_db_change_count(), changes + 1);
  EXPECT_EQ(font_db_change_counts().faces_appended, appended + 1);
  EXPECT_EQ(change_record().own_changes, 1u);
}

// Throwing from the turn must undo the partial load: the face count and loaded_families stay as
// before, and a retry without giving up then succeeds.
TEST_F(CountedTurn, AGivenUpChangeLeavesTheDatabaseAsItWas) {
  give_up_ = true;
  const std::size_t faces = font_db_face_count(*db_);
  EXPECT_THROW(query_family_face(*db_, "Carlito", "Regular"), GiveUp);
  EXPECT_EQ(font_db_face_count(*db_), faces);
  EXPECT_FALSE(db_->loaded_families.contains("carlito"));
  give_up_ = false;
  ASSERT_TRUE(query_family_face(*db_, "Carlito", "Regular"));
  EXPECT_GT(font_db_face_count(*db_), faces);
}

// 0x2FFFD is used as a character no fixture face covers. The second search neither waits nor
// changes anything, because the first one remembered the character.
TEST_F(CountedTurn, AMissingCharacterIsSearchedOnceAndRememberedOnce) {
  constexpr char32_t UNASSIGNED = 0x2FFFD;
  EXPECT_FALSE(load_catalog_until_covered(*db_, UNASSIGNED));
  EXPECT_EQ(waits_, 1);
  const std::uint64_t changes = font_db_change_count();
  const std::uint64_t own = change_record().own_changes;
  EXPECT_GE(own, 1u);
  EXPECT_FALSE(load_catalog_until_covered(*db_, UNASSIGNED));
  EXPECT_EQ(waits_, 1);
  EXPECT_EQ(font_db_change_count(), changes);
  EXPECT_EQ(change_record().own_changes, own);
}

}  // namespace
}  // namespace vantrel::fonts
