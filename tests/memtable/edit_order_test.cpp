// Edits keep the index order and the filter exactly as a fresh load of the same rows would show them,
// whether the edited row keeps its place, moves, leaves or enters the filter; and a copy of a table,
// which shares the original's stored rows, never sees the other side's edits.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "rows.h"

namespace tv {
namespace {

const std::vector<Column> kCols{{"n", FieldType::Integer}, {"k", FieldType::Text}, {"d", FieldType::Float},
                                {"memo", FieldType::Text}};

// The order and the visible rows a table shows for rows, loaded afresh.
std::vector<std::string> FreshWalk(const std::vector<std::vector<Value>>& rows) {
  MemTable fresh("fresh");
  fresh.SetIndexFieldNames("k;d");
  fresh.SetFilter("k<>'вне'");
  fresh.SetFiltered(true);
  testing::Load(fresh, kCols, rows);
  return testing::Walk(fresh, "n");
}

TEST(EditOrder, RandomEditsAgreeWithAFreshLoad) {
  const std::vector<std::string> keys{"берег", "Берег", "ёлка", "елка", "вне", "яр", ""};
  std::mt19937 random(7);
  auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
  std::vector<std::vector<Value>> rows;
  for (int n = 0; n < 60; ++n)
    rows.push_back({n, keys[pick(keys.size())], static_cast<double>(pick(5)), "запись " + std::to_string(n)});

  MemTable t("t");
  t.SetIndexFieldNames("k;d");
  t.SetFilter("k<>'вне'");
  t.SetFiltered(true);
  testing::Load(t, kCols, rows);
  for (int step = 0; step < 400; ++step) {
    if (t.IsEmpty()) break;
    t.SetRecNo(1 + static_cast<int>(pick(static_cast<size_t>(t.RecordCount()))));
    const auto n = static_cast<size_t>(t.FieldByName("n").AsInteger());
    t.Edit();
    switch (pick(3)) {
      case 0: rows[n][1] = keys[pick(keys.size())]; break;        // may move, leave or stay
      case 1: rows[n][2] = static_cast<double>(pick(5)); break;   // may move within its key
      default: rows[n][3] = "правка " + std::to_string(step); break;  // keeps its place
    }
    t.FieldByName("k").Set(rows[n][1]);
    t.FieldByName("d").Set(rows[n][2]);
    t.FieldByName("memo").Set(rows[n][3]);
    t.Post();
    if (rows[n][1] != Value("вне")) {
      ASSERT_EQ(t.FieldByName("n").AsInteger(), static_cast<long long>(n)) << "the cursor follows the row";
    }
    ASSERT_EQ(testing::Walk(t, "n"), FreshWalk(rows)) << "after step " << step;
  }
}

TEST(SharedRows, ACopyAndItsOriginalKeepTheirOwnEdits) {
  MemTable kart("KartMemTable"), kartd("kartdMemTable");
  testing::Load(kart, kCols, {{1, "а", 1.0, "один"}, {2, "б", 2.0, "два"}, {3, "в", 3.0, "три"}});
  kartd.CopyFrom(kart);

  kart.First();
  kart.Edit();
  kart.FieldByName("memo").Set("правлено в оригинале");
  kart.Post();
  kart.Append();
  kart.FieldByName("n").Set(4);
  kart.Post();
  kartd.Last();
  kartd.Edit();
  kartd.FieldByName("memo").Set("правлено в копии");
  kartd.Post();
  kartd.Append();
  kartd.FieldByName("n").Set(5);
  kartd.FieldByName("memo").Set("только в копии");
  kartd.Post();

  EXPECT_EQ(testing::Walk(kart, "memo"), (std::vector<std::string>{"правлено в оригинале", "два", "три", ""}));
  EXPECT_EQ(testing::Walk(kartd, "memo"), (std::vector<std::string>{"один", "два", "правлено в копии", "только в копии"}));
}

TEST(SharedRows, ACopyOnTheSameIndexWalksInTheOriginalsOrder) {
  MemTable kart("KartMemTable"), kartd("kartdMemTable");
  kart.SetIndexFieldNames("k;d");
  kartd.SetIndexFieldNames("K; D");
  testing::Load(kart, kCols, {{1, "в", 1.0, ""}, {2, "а", 2.0, ""}, {3, "б", 3.0, ""}, {4, "а", 1.0, ""}});
  kart.Last();
  kart.Edit();
  kart.FieldByName("k").Set("а");  // row 1 moves among the others
  kart.Post();
  kartd.CopyFrom(kart);
  EXPECT_EQ(testing::Walk(kartd, "n"), testing::Walk(kart, "n"));
  kartd.SetIndexFieldNames("d");
  EXPECT_EQ(testing::Walk(kartd, "n"), (std::vector<std::string>{"1", "4", "2", "3"}));  // ties in table order
}

TEST(SharedRows, ManyEditsReclaimSpaceWithoutLosingValues) {
  // Rows of about 1 KB, each edited several times: the dead rows outgrow the live ones and are given back,
  // while a copy taken before the edits keeps reading the old values.
  const std::string filler(1000, 'x');
  std::vector<std::vector<Value>> rows;
  for (int n = 0; n < 2000; ++n) rows.push_back({n, "к", static_cast<double>(n), filler + std::to_string(n)});
  MemTable t("t"), before("before");
  testing::Load(t, kCols, rows);
  before.CopyFrom(t);
  auto hold = t.Hold();
  for (int round = 1; round <= 3; ++round)
    for (t.First(); !t.Eof(); t.Next()) {
      t.Edit();
      t.FieldByName("memo").Set(std::to_string(round) + filler + t.FieldByName("n").AsString());
      t.Post();
    }
  int n = 0;
  for (t.First(); !t.Eof(); t.Next(), ++n) ASSERT_EQ(t.FieldByName("memo").AsString(), "3" + filler + std::to_string(n));
  n = 0;
  auto hold_before = before.Hold();
  for (before.First(); !before.Eof(); before.Next(), ++n)
    ASSERT_EQ(before.FieldByName("memo").AsString(), filler + std::to_string(n));
}

}  // namespace
}  // namespace tv
