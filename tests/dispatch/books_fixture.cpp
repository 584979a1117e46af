/*
 * Builds the shared starting state for the settings screen tests. The constructor installs the
 * settings, writes a few rows into every reference book, fills in the addresses of the open
 * month's two accounts and adds three users. It then loads the books into memory and logs in as
 * user 1, in that order, so memory and the login both see the rows just written. Sql and Rows go
 * through the pass table's database handle, next to the program's own statements, and the other
 * helpers read the screen's grid and the driver's messages.
 */
#include "books_fixture.h"

#include "app/login/reference_loader.h"
#include "data/password_hash.h"
#include "settings/install.h"

namespace tv::dispatch::test {

BooksFixture::BooksFixture(std::chrono::milliseconds worker_poll) : ScreenFixture(worker_poll) {
  // Runs before any row is written or any book is loaded.
  settings::Install(program);
  // The two kart0325 updates give accounts 1 and 2 addresses on streets 40 and 41 of settlement 1.
  // Only account 1 gets a flat, and the address tests compare these exact texts.
  for (const char* s : {"insert into Raion (ID, name) values (1, 'Население')",
                        "insert into Raion (ID, name) values (2, 'Муниципальный бюджет')",
                        "insert into Raion (ID, name) values (4, 'Прочие потребители')",
                        "insert into np (ID, name) values (1, 'Сосновка')",
                        "insert into np (ID, name) values (2, 'Берёзовка')",
                        "insert into route (ID, name) values (2, 'Сосновка-2')",
                        "insert into route (ID, name) values (3, 'Берёзовка')",
                        "insert into kont (ID, name) values (1, 'Петрова')",
                        "insert into ulic (ID, kod, name, punkt) values (12, '40', 'Лесная', '1')",
                        "insert into ulic (ID, kod, name, punkt) values (13, '41', 'Садовый', '1')",
                        "insert into ulic (ID, kod, name, punkt) values (14, '42', 'Речная', '2')",
                        "insert into vid_nachis (ID, name, ei) values (1, 'Холодное водоснабжение', 'м3')",
                        "insert into vid_nachis (ID, name, ei) values (2, 'Водоотведение', 'м3')",
                        "insert into model_pribor (ID, name) values (1, 'СВК-15')",
                        "insert into mesto (ID, name) values (1, 'Кухня')",
                        "insert into tarif0325 (ID, KOD, NAME, TNDS, TARIF, PR_NACH) values (1, '1', 'ХВС', 45.38, 54.46, '1')",
                        "insert into tarif0325 (ID, KOD, NAME, TNDS, TARIF, PR_NACH) values (2, '2', 'Стоки', 38.15, 45.78, '2')",
                        "insert into udob0325 (ID, KOD, PR_NACH, ID_TARF, NAME, NORM, TIP, DN, DK) "
                        "values (1, '1', '1', '1', 'Ванна', 5.1, '1', '01.01.2017', '')",
                        "update kart0325 set np = '1', npi = 'Сосновка', kod_ul = '40', uli = 'Лесная', dom = '5', "
                        "kv = '12', adr = 'Сосновка ул. Лесная д.5 кв.12', raion = '1' where ID = '1'",
                        "update kart0325 set np = '1', npi = 'Сосновка', kod_ul = '41', uli = 'Садовый', dom = '3', "
                        "adr = 'Сосновка пер. Садовый д.3', raion = '1' where ID = '2'",
                        "insert into kart_u0325 (ID, KOD_UD, PR_NACH) values ('1', '1', '1')"})
    Sql(s);
  // All three users share one hash, so each logs in with "1234". The hash is bound to the "?"
  // rather than spliced into the text.
  const std::string hash = data::HashPassword("1234");
  Sql("insert into pass (ID, name, dolj, prava, pas, numkvit) values (1, 'Смирнова', 'Инженер', '1', ?, '5')", {hash});
  Sql("insert into pass (ID, name, dolj, prava, pas, numkvit) values (2, 'Иванова', 'Кассир', '2', ?, '7')", {hash});
  Sql("insert into pass (ID, name, dolj, prava, pas, numkvit) values (3, 'Петров', 'Контролер', '3', ?, '0')", {hash});
  // Loaded only after every insert above, so the in-memory books hold these rows. LogInAs then
  // reads the pass table directly.
  LoadBooks();
  LogInAs("1");
}

// Each value in params is bound, in order, to a "?" in text.
void BooksFixture::Sql(const std::string& text, const std::vector<Value>& params) {
  program.db.PassTable.Execute({text, params});
}

// Values are rendered with AsText, so empty columns leave empty fields between bars, as in
// "4|Сосновка|1|Сосновка||".
std::vector<std::string> BooksFixture::Rows(const std::string& text) {
  std::vector<std::string> out;
  for (const auto& row : program.db.PassTable.Select({text, {}}).rows) {
    std::string line;
    for (const Value& v : row) line += (line.empty() ? "" : "|") + v.AsText();
    out.push_back(line);
  }
  return out;
}

void BooksFixture::LoadBooks() {
  // A failed ASSERT here returns from LoadBooks only, so the constructor still goes on to log in.
  ASSERT_TRUE(login::sprav2(program));
  program.tables.PERIODMemTable.Last();
}

void BooksFixture::LogInAs(const std::string& id) {
  // Needs exactly one user with this id. The name and rights are copied into the same globals the
  // login sets.
  const auto user = program.db.PassTable.Select({"select name, prava from pass where ID = ?", {id}});
  ASSERT_EQ(user.rows.size(), 1u);
  program.g.polzovatel = user.rows[0][0].AsText();
  program.g.pravapol = user.rows[0][1].AsText();
  program.g.polzovatelid = id;
}

// Four Downs from the main menu's first item reach the settings item, and focus 51 confirms the
// menu opened.
void BooksFixture::OpenSettings() { ASSERT_EQ(Run("key Down x4\nkey Enter\nget focus\n"), "focus=51\n"); }

std::string BooksFixture::Messages() {
  std::string all;
  for (const std::string& m : driver.Messages()) all += m + "\n";
  return all;
}

// Rows count from 1, skipping the header row 0, and columns count from 0. For example, Grid(2, 3)
// gives two strings of three cells each.
std::vector<std::string> BooksFixture::Grid(int rows, int cols) {
  std::vector<std::string> out;
  for (int r = 1; r <= rows; ++r) {
    std::string line;
    for (int c = 0; c < cols; ++c) line += (c ? "|" : "") + program.form.StringGrid10.Cells(c, r);
    out.push_back(line);
  }
  return out;
}

}  // namespace tv::dispatch::test
