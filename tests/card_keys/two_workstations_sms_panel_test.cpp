// Two workstations with the SMS settings panel open, through a Firebird server: a field or a switch is saved
// only while the stored settings are still every one as the workstation read them, else refused with the
// panel showing them as stored and the keyboard kept where it was; after another workstation's closing the
// save is refused in the closed month's words with nothing written.

#include <gtest/gtest.h>

#include <string>

#include "app/login/reference_loader.h"
#include "cards/card_write.h"
#include "notify/sms_panel.h"
#include "platform/memtable/memtable.h"
#include "settings/messages.h"
#include "two_stations.h"

namespace tv::cards::test {
namespace {

class TwoWorkstationsOnSmsSettings : public TwoStations {
 protected:
  // No login stored, so that opening the panel asks no gateway for a balance.
  TwoWorkstationsOnSmsSettings()
      : TwoStations([](program::Program& p, dispatch::Dispatcher&) { notify::AttachSmsPanel(p); },
                    {"update sms set log = '', pas = 'пароль', st = '1010'"}) {}
  void SetUp() override {
    for (Station* s : {a.get(), b.get()}) {
      ASSERT_TRUE(login::sprav2(*s->program));
      s->program->tables.PERIODMemTable.Last();
    }
  }
  // From the account list to the service menu's SMS settings, the keyboard then on `field`.
  static void OpenIn(Station& s, const std::string& field) {
    ASSERT_EQ(s.Run("key Esc x2\nkey Down x3\nkey Enter\nkey Down x3\nkey Enter\nfocused\n"), "Edit129\n");
    s.program->form.Find(field)->SetFocus();
  }
  // A field takes a text typed over its own, a switch is turned; either is then saved with Enter.
  static std::string Change(const std::string& field, const std::string& text) {
    return field.starts_with("Edit") ? "type " + text + "\nkey Enter\n" : "key Space\nkey Enter\n";
  }
  std::string Stored() { return One("select log || '|' || pas || '|' || st from sms"); }
  // What the panel shows, in the order of the stored row.
  static std::string Shown(Station& s) {
    const program::TForm1& f = s.program->form;
    return f.Edit129.Text() + "|" + f.Edit130.Text() + "|" + notify::SwitchText(f);
  }
  static std::string InMemory(Station& s) {
    MemTable& t = s.program->tables.smscentr;
    auto hold = t.Hold();
    return t.FieldByName("log").AsString() + "|" + t.FieldByName("pas").AsString() + "|" +
           t.FieldByName("st").AsString();
  }
};

// A saves a field or a switch, then B saves one from its earlier read.
struct StaleSetting {
  const char* name;
  const char* a_field;
  const char* b_field;
};

class StaleSmsSettings : public TwoWorkstationsOnSmsSettings, public ::testing::WithParamInterface<StaleSetting> {};

TEST_P(StaleSmsSettings, AreRefusedAndShownAsStored) {
  const StaleSetting& c = GetParam();
  OpenIn(*a, c.a_field);
  OpenIn(*b, c.b_field);
  ASSERT_EQ(a->Run(Change(c.a_field, "от A") + "messages\n"), "");
  const std::string after_a = Stored();
  ASSERT_NE(after_a, "|пароль|1010");
  EXPECT_EQ(b->Run(Change(c.b_field, "от B") + "messages\nfocused\n"),
            std::string("1") + settings::kRowChangedElsewhere + "\n" + c.b_field + "\n");
  EXPECT_EQ(Stored(), after_a);
  EXPECT_EQ(Shown(*b), after_a);
  EXPECT_EQ(InMemory(*b), after_a);
  // Saved again over the settings now shown, B's change is stored and the keyboard moves on.
  EXPECT_EQ(b->Run(Change(c.b_field, "от B") + "messages\n"), "");
  EXPECT_NE(Stored(), after_a);
  EXPECT_EQ(InMemory(*b), Stored());
}

INSTANTIATE_TEST_SUITE_P(SmsSettings, StaleSmsSettings,
                         ::testing::Values(StaleSetting{"SameField", "Edit129", "Edit129"},
                                           StaleSetting{"PasswordOverLogin", "Edit129", "Edit130"},
                                           StaleSetting{"SwitchOverPassword", "Edit130", "CheckBox5"},
                                           StaleSetting{"LoginOverSwitch", "CheckBox7", "Edit129"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(TwoWorkstationsOnSmsSettings, TheKeyboardStaysOnARefusedSwitchLitUp) {
  OpenIn(*a, "Edit130");
  OpenIn(*b, "CheckBox6");
  ASSERT_EQ(a->Run(Change("Edit130", "новый") + "messages\n"), "");
  EXPECT_EQ(b->Run("key Space\nkey Down\nfocused\nshow CheckBox6 Opacity\nshow CheckBox6 IsChecked\n"),
            "CheckBox6\nCheckBox6.Opacity=1\nCheckBox6.IsChecked=True\n");
}

TEST_F(TwoWorkstationsOnSmsSettings, ASaveAfterAClosingElsewhereIsRefusedWithNothingWritten) {
  OpenIn(*b, "Edit129");
  CloseMonthElsewhere();
  EXPECT_EQ(b->Run("type вход\nkey Enter\nmessages\nfocused\n"),
            std::string("1") + kMonthClosedMeanwhile + "\nEdit129\n");
  EXPECT_EQ(Stored(), "|пароль|1010");
}

}  // namespace
}  // namespace tv::cards::test
