// One table shared by an event thread that walks it, a worker that switches its filter, and threads that
// locate, edit, append and delete: walks held with Hold() are never torn, and nothing races (this test
// also runs under ThreadSanitizer).

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

#include "memtable/rows.h"

namespace tv {
namespace {

constexpr int kRows = 600;

// Loads 600 rows with grp as the text of i % 10, so each of the ten groups holds 60 rows and ids
// run 0 to 599.
void LoadGroups(MemTable& t) {
  std::vector<std::vector<Value>> rows;
  for (int i = 0; i < kRows; ++i) rows.push_back({i, std::to_string(i % 10), i * 1.5});
  testing::Load(t, {{"id", FieldType::Integer}, {"grp", FieldType::Text}, {"val", FieldType::Float}}, rows);
}

TEST(SharedTable, HeldWalksSeeOneWholeFilterWhileOthersChangeIt) {
  MemTable t("KartMemTable");
  t.SetFilterOptions({.caseInsensitive = true});
  t.SetIndexFieldNames("grp;id");
  LoadGroups(t);
  long hook_calls = 0;  // guarded by the table: the hook runs with the table held
  // The hook always returns true, so it hides no row; it only counts calls, and the end of the
  // test checks that it ran.
  t.SetOnFilterRecord([&hook_calls](MemTable&) {
    ++hook_calls;
    return true;
  });

  std::atomic<bool> torn{false};
  std::atomic<int> walks{0};

  std::thread worker([&] {
    for (int i = 0; i < 150; ++i) {
      t.SetFiltered(false);
      // Each filter names two quoted groups; for i = 8 it is grp='8' or grp='1', so a walk can
      // check a row by finding its quoted group in the filter text.
      t.SetFilter("grp='" + std::to_string(i % 10) + "' or grp='" + std::to_string((i + 3) % 10) + "'");
      t.SetFiltered(true);
    }
  });
  std::thread event([&] {
    for (int i = 0; i < 150; ++i) {
      // The hold covers reading the filter and the whole walk. A row whose group the filter does
      // not name, or a count that differs from RecordCount, means the walk saw another thread's
      // change.
      auto hold = t.Hold();
      const bool filtered = t.Filtered();
      const std::string filter = t.Filter();
      int count = 0;
      for (t.First(); !t.Eof(); t.Next()) {
        const std::string grp = "'" + t.FieldByName("grp").AsString() + "'";
        if (filtered && !filter.empty() && filter.find(grp) == std::string::npos) torn = true;
        ++count;
      }
      if (count != t.RecordCount()) torn = true;
      walks.fetch_add(1);
    }
  });
  std::thread editor([&] {
    std::mt19937 rnd(7);
    for (int i = 0; i < 150; ++i) {
      auto hold = t.Hold();
      // Unfiltered, so Locate can reach any id from 0 to 599.
      t.SetFiltered(false);
      if (!t.Locate("id", {static_cast<int>(rnd() % kRows)})) continue;
      t.Edit();
      t.FieldByName("val").Set(t.FieldByName("val").AsFloat() + 1);
      t.Post();
    }
  });
  std::thread appender([&] {
    for (int i = 0; i < 100; ++i) {
      {
        // Under this hold, another holder sees the appended row only once it is posted.
        auto hold = t.Hold();
        t.Append();
        t.FieldByName("id").Set(kRows + i);
        t.FieldByName("grp").Set("x");
        t.Post();
      }
      auto hold = t.Hold();
      t.SetFiltered(false);  // the row is hidden by any group filter
      if (t.Locate("id", {kRows + i})) t.Delete();
    }
  });
  // Reads with no hold, to exercise the table's own guarding of single calls.
  std::thread reader([&] {
    for (int i = 0; i < 300; ++i) {
      (void)t.RecordCount();
      (void)t.RecNo();
      (void)t.FieldByName("id").AsString();
    }
  });
  for (std::thread* th : {&worker, &event, &editor, &appender, &reader}) th->join();

  EXPECT_FALSE(torn.load());
  EXPECT_EQ(walks.load(), 150);
  auto hold = t.Hold();
  EXPECT_GT(hook_calls, 0);
  // The count is back to 600 because the appender deletes each row it added, right after adding
  // it.
  t.SetFiltered(false);
  EXPECT_EQ(t.RecordCount(), kRows);
}

// Each thread copies into the table the other copies from. The final counts hold only if a copy
// takes every row whatever the source's filter, and the target keeps its own grp='1' filter: 600
// visible in kart, 60 in kartd.
TEST(SharedTable, CopiesBothWaysDoNotDeadlock) {
  MemTable kart("KartMemTable"), kartd("kartdMemTable");
  LoadGroups(kart);
  LoadGroups(kartd);
  kartd.SetFilter("grp='1'");
  kartd.SetFiltered(true);
  std::thread a([&] {
    for (int i = 0; i < 100; ++i) kartd.CopyFrom(kart);
  });
  std::thread b([&] {
    for (int i = 0; i < 100; ++i) kart.CopyFrom(kartd);
  });
  a.join();
  b.join();
  EXPECT_EQ(kart.RecordCount(), kRows);
  EXPECT_EQ(kartd.RecordCount(), kRows / 10);
}

}  // namespace
}  // namespace tv
