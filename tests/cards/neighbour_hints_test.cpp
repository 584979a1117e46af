// The advice drawn from an account's street and its own row, over a small street of in-memory accounts,
// and the card's spoken hints built from it.

#include <gtest/gtest.h>

#include "cards/card_hints.h"
#include "cards/neighbour_hints.h"
#include "memtable/rows.h"
#include "platform/speech/recording_voice.h"

namespace tv::cards {
namespace {

using tv::testing::Load;

// kvi 0 marks a house and a nonzero kvi a flat, as LoadStreet's accounts show. udob holds the
// tokens: t…r for a service id and u…d for an amenity kod.
const std::vector<Column> kAccountColumns = {{"ID", FieldType::Integer}, {"kod_ul", FieldType::Text},
                                             {"kvi", FieldType::Float},  {"udob", FieldType::Text},
                                             {"vm_pri", FieldType::Text}, {"graf", FieldType::Text},
                                             {"k_chel", FieldType::Text}, {"npi", FieldType::Text},
                                             {"uli", FieldType::Text},   {"domi", FieldType::Text},
                                             {"korp", FieldType::Text}};

// Street 1: houses 1-4, flat 5; street 2: flat 6.
// Norms, in table order: per resident 3 (u2d), 5 (u3d), 1 (u4d), 0,5 (u7d), 6 (u8d), 5 again (u10d);
// not per resident 4 (u5d), 4 again (u6d), 9 (u9d).
void LoadStreet(data::Tables& t) {
  // Houses 1 to 4 hold t1r and u2d to u7d and u10d. Flat 5 holds t2r, u8d and u9d. Flat 6 on
  // street 2 holds T3R in upper case.
  Load(t.kartdMemTable, kAccountColumns,
       {{1, "1", 0.0, "t1ru2du3d", "", "", "3", "", "", "", ""},
        {2, "1", 0.0, "t1ru4du7d", "", "", "3", "", "", "", ""},
        {3, "1", 0.0, "u5du6d", "", "", "3", "", "", "", ""},
        {4, "1", 0.0, "u10d", "", "", "3", "", "", "", ""},
        {5, "1", 2.0, "t2ru8du9d", "", "", "3", "", "", "", ""},
        {6, "2", 7.0, "T3R", "", "", "3", "", "", "", ""}});
  Load(t.vid_nachisMemTable, {{"id", FieldType::Integer}, {"name", FieldType::Text}},
       {{1, "Холодное водоснабжение"}, {2, "Водоотведение"}, {3, "Полив"}});
  // tip "1" marks a per-resident norm and "0" a norm that is not per resident.
  Load(t.udobMemTable,
       {{"kod", FieldType::Text}, {"name", FieldType::Text}, {"norm", FieldType::Float}, {"tip", FieldType::Text}},
       {{"2", "Без ванны", 3.0, "1"},
        {"3", "Ванна", 5.0, "1"},
        {"4", "Колонка", 1.0, "1"},
        {"5", "Полив участка", 4.0, "0"},
        {"6", "Баня", 4.0, "0"},
        {"7", "Кран во дворе", 0.5, "1"},
        {"8", "Душ", 6.0, "1"},
        {"9", "Бассейн", 9.0, "0"},
        {"10", "Ванна с душем", 5.0, "1"}});
}

class NeighbourHints : public ::testing::Test {
 protected:
  NeighbourHints() { LoadStreet(p.tables); }
  // Reads both books, collects the tokens of accounts on the street in the given class (narrowed
  // by the selection if there is one), and turns what the account's own udob lacks into hint
  // texts.
  std::vector<std::string> Hints(std::string_view street, AccountClass cls, std::string_view udob,
                                 std::string_view selection = {}) {
    const NeighbourBooks books = NeighbourBooks::Read(p.tables.vid_nachisMemTable, p.tables.udobMemTable);
    const std::vector<std::string> tokens = NeighbourTokens(p.tables.kartdMemTable, selection, street, cls, books);
    std::vector<std::string> hints;
    for (const Suggestion& s : MissingAmongNeighbours(tokens, cls, udob, books)) hints.push_back(s.Hint());
    return hints;
  }
  program::Program p{".", std::make_unique<speech::RecordingVoice>()};
};

TEST_F(NeighbourHints, StreetSuggestsWhatItsAccountsOfTheSameClassHave) {
  const std::string service = "Предполагается наличие услуги: ";
  const std::string amenity = "Предполагается наличие удобства: ";
  struct Case {
    const char* what;
    std::string street;
    AccountClass cls;
    std::string udob;
    std::vector<std::string> hints;
  };
  // A bare house on street 1 gets t1r. From u5d and u6d (both norm 4) it gets the earlier, u5d.
  // From u3d and u10d (both norm 5) it gets u3d. u4d is left out because its norm is 1.
  const std::vector<Case> cases = {
      // Not the flat's service; the earlier of two equal norms; nothing at or below 1; the house's
      // not-per-resident amenity before its per-resident one.
      {"bare house", "1", AccountClass::House, "",
       {service + "Холодное водоснабжение", amenity + "Полив участка", amenity + "Ванна"}},
      {"house holding the best per-resident amenity", "1", AccountClass::House, "t1ru3d", {amenity + "Полив участка"}},
      {"house holding every suggestion", "1", AccountClass::House, "u5dt1ru3d", {}},
      // Not the houses' service, and no not-per-resident amenity, however high its norm.
      {"bare flat", "1", AccountClass::Flat, "", {service + "Водоотведение", amenity + "Душ"}},
      {"flat on another street, tokens in any case", "2", AccountClass::Flat, "", {service + "Полив"}},
      {"house on a street of flats", "2", AccountClass::House, "", {}},
      {"street nobody lives on", "3", AccountClass::House, "", {}},
      {"no street", "", AccountClass::House, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Hints(c.street, c.cls, c.udob), c.hints);
  }
}

// Without accounts 1 and 2, houses 3 and 4 remain. They offer u5d and u10d but no service, since
// only accounts 1 and 2 held t1r.
TEST_F(NeighbourHints, SelectionNarrowsTheNeighbours) {
  EXPECT_EQ(Hints("1", AccountClass::House, "", "ID<>1 AND ID<>2"),
            (std::vector<std::string>{"Предполагается наличие удобства: Полив участка",
                                      "Предполагается наличие удобства: Ванна с душем"}));
}

// t9r and u99d name no book row, and x1y is neither token form, so nothing is suggested.
TEST_F(NeighbourHints, TokensWhoseBookRowIsGoneSuggestNothing) {
  const NeighbourBooks books = NeighbourBooks::Read(p.tables.vid_nachisMemTable, p.tables.udobMemTable);
  EXPECT_TRUE(MissingAmongNeighbours({"t9r", "u99d", "x1y"}, AccountClass::House, "", books).empty());
}

TEST_F(NeighbourHints, NeighboursAreSeenPastAFilterThatComesBackOnEveryWayOut) {
  MemTable& copy = p.tables.kartdMemTable;
  // This filter leaves only flats 5 and 6 visible, yet the house hints below still find houses 1
  // to 4.
  copy.SetFilter("kvi<>0");
  copy.SetFiltered(true);
  EXPECT_EQ(Hints("1", AccountClass::House, "t1ru3du5d"), std::vector<std::string>{});
  EXPECT_EQ(Hints("1", AccountClass::House, "u5du3d"),
            std::vector<std::string>{"Предполагается наличие услуги: Холодное водоснабжение"});
  EXPECT_EQ(copy.Filter(), "kvi<>0");
  EXPECT_TRUE(copy.Filtered());
  EXPECT_EQ(copy.RecordCount(), 2);

  // A selection naming an unknown field throws FilterError. The copy's own filter, flag and record
  // count are still back as they were.
  EXPECT_THROW(Hints("1", AccountClass::House, "", "nosuchfield=1"), FilterError);
  EXPECT_EQ(copy.Filter(), "kvi<>0");
  EXPECT_TRUE(copy.Filtered());
  EXPECT_EQ(copy.RecordCount(), 2);
}

// The card asks without a selection and is answered from the copy's index of streets; a selection makes
// the street filter decide. Both must find the same neighbours, whatever the letter case, a "*" or a kvi
// that is no number.
TEST_F(NeighbourHints, TheStreetIndexFindsWhatTheStreetFilterFinds) {
  MemTable& copy = p.tables.kartdMemTable;
  // Rows 1, 2 and 4 are houses on "Лес", "ЛЕС" and "Лес*". Rows 3, 6 and 7 are flats with a null
  // kvi, kvi 3 and kvi "x". Row 5 is a flat on "12".
  Load(copy, kAccountColumns,
       {{1, "Лес", 0.0, "t1r", "", "", "3", "", "", "", ""},
        {2, "ЛЕС", 0.0, "t2r", "", "", "3", "", "", "", ""},
        {3, "Лес", Value(), "u3d", "", "", "3", "", "", "", ""},
        {4, "Лес*", 0.0, "t3r", "", "", "3", "", "", "", ""},
        {5, "12", 2.0, "u8d", "", "", "3", "", "", "", ""},
        {6, "Лес", 3.0, "u2d", "", "", "3", "", "", "", ""},
        {7, "Лес", "x", "u10d", "", "", "3", "", "", "", ""}});
  const NeighbourBooks books = NeighbourBooks::Read(p.tables.vid_nachisMemTable, p.tables.udobMemTable);
  for (const FilterOptions options : {FilterOptions{}, FilterOptions{.caseInsensitive = true},
                                      FilterOptions{.caseInsensitive = true, .noPartialCompare = false},
                                      FilterOptions{.noPartialCompare = false}})
    for (const char* street : {"Лес", "лес", "Лес*", "Ле*", "12"})
      for (const AccountClass cls : {AccountClass::House, AccountClass::Flat}) {
        SCOPED_TRACE(std::string(street) + (options.caseInsensitive ? " folded" : "") +
                     (options.noPartialCompare ? "" : " partial") + (cls == AccountClass::House ? " house" : " flat"));
        copy.SetFilterOptions(options);
        // "ID>0" keeps every row, so the filter path must return exactly what the index path
        // returns, under every option, pattern and class.
        EXPECT_EQ(NeighbourTokens(copy, {}, street, cls, books), NeighbourTokens(copy, "ID>0", street, cls, books));
      }
  copy.SetFilterOptions({.caseInsensitive = true});
  // Folded, "лес" finds rows 1 and 2 but not "Лес*", giving t1r and t2r.
  EXPECT_EQ(NeighbourTokens(copy, {}, "лес", AccountClass::House, books), (std::vector<std::string>{"t1r", "t2r"}));
  // Flats: kvi 3, null and "x"; u3d (5) above u2d (3), and u10d only ties it.
  EXPECT_EQ(NeighbourTokens(copy, {}, "Лес", AccountClass::Flat, books), std::vector<std::string>{"u3d"});
}

// Only a lowercase "д" reads the history. All zeros, a tail of zeros or a steady fall is
// suspected, while an alternating history or an empty one is not. Text that is no number throws
// only when the history is read.
TEST(AccountAdvice, SuspectedConsumption) {
  struct Case {
    const char* vm_pri;
    const char* graf;
    bool suspected;
  };
  for (const Case& c : std::vector<Case>{
           {"д", "0,0,0,0,0,0,0,0,0,0,0,0,", true},
           {"д", "5,5,5,5,5,5,20,0,0,0,0,0,", true},  // the text ends in six zeros
           {"д", "30,28,26,24,22,20,18,16,14,12,10,8,", true},  // falling
           {"д", "8,9,8,9,8,9,8,9,8,9,8,9,", false},
           {"д", "", false},  // a null history
           {"", "0,0,0,0,0,0,0,0,0,0,0,0,", false},
           {"Д", "0,0,0,0,0,0,0,0,0,0,0,0,", false},
       }) {
    SCOPED_TRACE(std::string(c.vm_pri) + " " + c.graf);
    EXPECT_EQ(SuspectedConsumption(c.vm_pri, c.graf), c.suspected);
  }
  EXPECT_THROW(SuspectedConsumption("д", "1,2,x,4,5,6,7,8,9,10,11,12,"), std::runtime_error);
  EXPECT_FALSE(SuspectedConsumption("", "1,2,x,"));  // an unmetered history is never read
}

// Counts below 3 are worth checking, a comma decimal included. Surrounding spaces are allowed.
// Empty text or words throw.
TEST(AccountAdvice, ResidentsWorthChecking) {
  EXPECT_TRUE(ResidentsWorthChecking("0"));
  EXPECT_TRUE(ResidentsWorthChecking("2"));
  EXPECT_TRUE(ResidentsWorthChecking("2,5"));
  EXPECT_FALSE(ResidentsWorthChecking("3"));
  EXPECT_FALSE(ResidentsWorthChecking(" 12 "));
  EXPECT_THROW(ResidentsWorthChecking(""), std::runtime_error);
  EXPECT_THROW(ResidentsWorthChecking("два"), std::runtime_error);
}

// The list holds accounts 1 and 7. The copy kartdMemTable, loaded by LoadStreet, has no account 7.
class CardHintsOf : public NeighbourHints {
 protected:
  // The list holds account 1 with today's row and account 7, which came after the copy was taken.
  CardHintsOf() {
    Load(p.tables.KartMemTable, kAccountColumns,
         {{1, "1", 0.0, "t1ru3du5d", "", "", "4", "", "", "", ""}, {7, "1", 0.0, "", "д", "0,0,0,0,0,0,0,0,0,0,0,0,", "1", "", "", "", ""}});
  }
  // The cast holds because the fixture built the program with a RecordingVoice.
  std::vector<std::string> Spoken() { return static_cast<speech::RecordingVoice&>(*p.voi).Texts(); }
};

// The copy's row 1 (t1ru2du3d) lacks only u5d. Once it is edited to u3d with 2 residents, it also
// lacks t1r and triggers the residents check, since 2 < 3.
TEST_F(CardHintsOf, TheAccountIsReadFromTheCopy) {
  // The list's row holds every suggestion; the copy's row still lacks u5d.
  p.tables.KartMemTable.SetRecNo(1);
  EXPECT_EQ(CardHints(p), std::vector<std::string>{"Предполагается наличие удобства: Полив участка"});
  p.tables.kartdMemTable.Locate("ID", {Value(1)});
  p.tables.kartdMemTable.Edit();
  p.tables.kartdMemTable.FieldByName("udob").Set("u3d");
  p.tables.kartdMemTable.FieldByName("k_chel").Set("2");
  p.tables.kartdMemTable.Post();
  EXPECT_EQ(CardHints(p), (std::vector<std::string>{"Предполагается наличие услуги: Холодное водоснабжение",
                                                    "Предполагается наличие удобства: Полив участка",
                                                    "Рекомендуется сверить соответствие числа проживающих"}));
}

TEST_F(CardHintsOf, AnAccountMissingFromTheCopyGetsItsOwnAdviceOnly) {
  // Record 2 is account 7: metered "д", all-zero history and 1 resident. It has no neighbour hints
  // because the copy lacks it.
  p.tables.KartMemTable.SetRecNo(2);
  SpeakCardHints(p);
  EXPECT_EQ(Spoken(), (std::vector<std::string>{
                          "Подозрение на несанкционированное потребление, рекомендуется произвести проверку",
                          "Рекомендуется сверить соответствие числа проживающих"}));
}

TEST_F(CardHintsOf, QuietModeSpeaksNothing) {
  p.tables.KartMemTable.SetRecNo(2);
  // rejimex 1 silences the spoken hints.
  p.g.rejimex = 1;
  SpeakCardHints(p);
  EXPECT_TRUE(Spoken().empty());
}

}  // namespace
}  // namespace tv::cards
