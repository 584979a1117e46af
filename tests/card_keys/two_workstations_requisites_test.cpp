// Two workstations with the organisation's requisites open, through a Firebird server: a field is saved only
// while the stored requisites are still every one as the workstation read them, else refused with the panel
// showing them as stored and the keyboard kept in the field; after another workstation's closing the save
// is refused in the closed month's words with nothing written.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/login/reference_loader.h"
#include "cards/card_write.h"
#include "settings/install.h"
#include "settings/messages.h"
#include "settings/requisites_panel.h"
#include "two_stations.h"

namespace tv::cards::test {
namespace {

class TwoWorkstationsOnRequisites : public TwoStations {
 protected:
  TwoWorkstationsOnRequisites()
      : TwoStations([](program::Program& p, dispatch::Dispatcher&) { settings::Install(p); }) {
    Sql("delete from last");
    Sql("insert into last (pred, telfiz, telur, BANK, aktnum) values ('Водоканал', '11-11', '22-22', 'Банк', '5')");
  }
  void SetUp() override {
    for (Station* s : {a.get(), b.get()}) {
      ASSERT_TRUE(login::sprav2(*s->program));
      s->program->tables.PERIODMemTable.Last();
    }
  }
  // From the account list to the settings menu's requisites, the keyboard then in `field`.
  static void OpenIn(Station& s, tv::form::Control& field) {
    ASSERT_EQ(s.Run("key Esc x2\nkey Down x4\nkey Enter\nkey Down x4\nkey Enter\nfocused\n"), "Edit112\n");
    field.SetFocus();
  }
};

// A stores a field, then B stores one from its earlier read.
struct StaleRequisite {
  const char* name;
  const char* a_field;
  const char* a_column;
  const char* b_field;
  const char* b_column;
};

class StaleRequisites : public TwoWorkstationsOnRequisites, public ::testing::WithParamInterface<StaleRequisite> {
 protected:
  static tv::form::Control& Field(Station& s, const std::string& name) {
    for (const settings::RequisiteField& f : settings::RequisiteFields(s.program->form))
      if (f.control.Name() == name) return f.control;
    throw std::invalid_argument(name);
  }
};

TEST_P(StaleRequisites, AreRefusedAndShownAsStored) {
  const StaleRequisite& c = GetParam();
  const auto stored = [this](const char* column) { return One(std::string("select ") + column + " from last"); };
  OpenIn(*a, Field(*a, c.a_field));
  OpenIn(*b, Field(*b, c.b_field));
  const std::string a_stored = stored(c.a_column) + " от A";
  ASSERT_EQ(a->Run("key End\ntype  от A\nkey Down\nmessages\n"), "");
  ASSERT_EQ(stored(c.a_column), a_stored);
  const std::string b_before = stored(c.b_column);
  EXPECT_EQ(b->Run("key End\ntype  от B\nkey Down\nmessages\nfocused\n"),
            std::string("1") + settings::kRowChangedElsewhere + "\n" + c.b_field + "\n");
  EXPECT_EQ(stored(c.b_column), b_before);
  EXPECT_EQ(b->Run(std::string("show ") + c.a_field + "\n"), std::string(c.a_field) + ".Text=" + a_stored + "\n");
  EXPECT_EQ(b->Run(std::string("show ") + c.b_field + "\n"), std::string(c.b_field) + ".Text=" + b_before + "\n");
  // Stored again over the requisites now shown, the field and the next one are stored.
  EXPECT_EQ(b->Run("key End\ntype  от B\nkey Down\nkey End\ntype 7700123456\nkey Down\nmessages\n"), "");
  EXPECT_EQ(stored(c.b_column), b_before + " от B");
  EXPECT_EQ(stored("aktnum"), "5");
}

INSTANTIATE_TEST_SUITE_P(Requisites, StaleRequisites,
                         ::testing::Values(StaleRequisite{"OtherField", "Edit118", "telfiz", "Edit119", "telur"},
                                           StaleRequisite{"SameField", "Edit119", "telur", "Edit119", "telur"},
                                           StaleRequisite{"Memo", "Memo11", "BANK", "Edit112", "pred"}),
                         [](const auto& test) { return std::string(test.param.name); });

// The act counter moves with every act set printed; a requisite is stored over it.
TEST_F(TwoWorkstationsOnRequisites, AnActCounterMovedElsewhereDoesNotStopASave) {
  OpenIn(*b, b->program->form.Edit119);
  Sql("update last set aktnum = '6'");
  EXPECT_EQ(b->Run("key End\ntype 33\nkey Down\nmessages\nfocused\n"), "Edit120\n");
  EXPECT_EQ(One("select telur || '|' || aktnum from last"), "22-2233|6");
}

TEST_F(TwoWorkstationsOnRequisites, ASaveAfterAClosingElsewhereIsRefusedWithNothingWritten) {
  OpenIn(*b, b->program->form.Edit119);
  CloseMonthElsewhere();
  EXPECT_EQ(b->Run("key End\ntype 33\nkey Down\nmessages\nfocused\n"), std::string("1") + kMonthClosedMeanwhile + "\nEdit119\n");
  EXPECT_EQ(One("select telur from last"), "22-22");
}

}  // namespace
}  // namespace tv::cards::test
