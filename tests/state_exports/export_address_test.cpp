// House numbers read as number, letter and building; the export's address texts matched to accounts; the
// kind of an export told by its file's name.

#include <gtest/gtest.h>

#include "worker/state/export_address.h"
#include "worker/state/state_export_kind.h"

namespace tv::state_exports::test {
namespace {

using worker::FoldHouse;

TEST(HouseNumbers, ReadAsNumberLetterAndBuilding) {
  struct Case {
    const char* house;
    const char* building;
    const char* folded;
  };
  for (const Case& c : {Case{"12", "", "12"}, {"12А", "", "12а"}, {"12 а", "", "12а"}, {"12", "А", "12а"},
                        {"12/1", "", "12к1"}, {"12 к1", "", "12к1"}, {"12 корп. 1", "", "12к1"}, {"12к.1", "", "12к1"},
                        {"12", "1", "12к1"}, {"12-1", "", "12к1"}, {"12-а", "", "12а"}, {"12А/2", "", "12ак2"}, {"12А", "2", "12ак2"}, {"121", "", "121"},
                        {"12К", "", "12к"}, {"б/н", "", "б/н"}, {"", "", ""}}) {
    SCOPED_TRACE(std::string(c.house) + " / " + c.building);
    EXPECT_EQ(FoldHouse(c.house, c.building), c.folded);
  }
  EXPECT_NE(FoldHouse("12/1", ""), FoldHouse("121", ""));
  EXPECT_NE(FoldHouse("12 к1", ""), FoldHouse("121", ""));
  EXPECT_NE(FoldHouse("12А", ""), FoldHouse("12", ""));
}

TEST(AddressParts, FoldedAlikeWhateverTheirCase) {
  // The whole alphabet both ways, ё as е; blanks and points do not count; other scripts fold too.
  EXPECT_EQ(worker::FoldAddressPart("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"), "абвгдеежзийклмнопрстуфхцчшщъыьэюя");
  EXPECT_EQ(worker::FoldAddressPart("абвгдеёжзийклмнопрстуфхцчшщъыьэюя"), "абвгдеежзийклмнопрстуфхцчшщъыьэюя");
  EXPECT_EQ(worker::FoldAddressPart(" Ул. Лёсная 5-Я\t"), "уллесная5-я");
  EXPECT_EQ(worker::FoldAddressPart("Ÿsel Straße Ї"), "ÿselstraßeї");
}

class ExportAddresses : public ::testing::Test {
 protected:
  ExportAddresses()
      : m({{"1", "Сосновка"}, {"2", "Ивановка-2"}, {"3", "Ивановка"}},
          {{"Лесная", "1"}, {"Мира", "1"}, {"Лесная", "3"}, {"Садовая", "2"}}) {
    // 0: Сосновка, Лесная 12 korp А flat 5; 1: the same house, flat 6; 2: house 12 without letter;
    // 3, 4: two flats of house 7 and 5: house 7 itself; 6: house 12 building 1; 7: house 121; 8: Ивановка.
    const worker::Address rows[] = {{"Сосновка", "Лесная", "12", "А", "5"}, {"Сосновка", "Лесная", "12", "А", "6"},
                                    {"Сосновка", "Лесная", "12", "", "5"},  {"Сосновка", "Мира", "7", "", "1"},
                                    {"Сосновка", "Мира", "7", "", "2"},     {"Сосновка", "Мира", "7", "", ""},
                                    {"Сосновка", "Лесная", "12", "1", ""},  {"Сосновка", "Лесная", "121", "", ""},
                                    {"Ивановка", "Лесная", "3", "", ""}};
    for (size_t i = 0; i < std::size(rows); ++i) m.AddAccount(rows[i], i);
  }
  std::vector<size_t> Accounts(const std::string& text) { return m.Find(text).accounts; }
  worker::ExportAddressMatcher m;
};

TEST_F(ExportAddresses, PartsFromTheLargestToTheSmallest) {
  // The settlement X, street Y, house 12А and flat 5: house 12 with the letter А, flat 5.
  const worker::ExportAddressMatch m12 = m.Find("г. Сосновка, ул. Лесная, д. 12А, кв. 5");
  EXPECT_EQ(m12.accounts, (std::vector<size_t>{0}));
  EXPECT_EQ(m12.address.settlement, "Сосновка");
  EXPECT_EQ(m12.address.street, "Лесная");
  EXPECT_EQ(m12.address.house, "12А");
  EXPECT_EQ(m12.address.flat, "5");
  // A region before the settlement is passed by; the type word may stick to the number.
  EXPECT_EQ(Accounts("обл. Северная, р-н Лесной, г. Сосновка, ул. Лесная, д.12А, кв.6"), (std::vector<size_t>{1}));
  EXPECT_EQ(Accounts("г. Сосновка, ул. Лесная, д. 12, кв. 5"), (std::vector<size_t>{2}));
  // "12/1", "12 к1" and a building part of its own are house 12 building 1, never house 121.
  for (const char* text : {"г. Сосновка, ул. Лесная, д. 12/1", "г. Сосновка, ул. Лесная, д. 12 к1",
                           "г. Сосновка, ул. Лесная, д. 12, корп. 1"})
    EXPECT_EQ(Accounts(text), (std::vector<size_t>{6})) << text;
  EXPECT_EQ(Accounts("г. Сосновка, ул. Лесная, д. 121"), (std::vector<size_t>{7}));
  // No flat: the whole house, every flat of it.
  EXPECT_EQ(Accounts("г. Сосновка, ул. Мира, д. 7"), (std::vector<size_t>{3, 4, 5}));
  EXPECT_EQ(m.SameFlat(m.Find("г. Сосновка, ул. Мира, д. 7").address), (std::vector<size_t>{5}));
  // The settlement named whole comes before one that only begins with the name.
  EXPECT_EQ(Accounts("с. Ивановка, ул. Лесная, д. 3"), (std::vector<size_t>{8}));
}

TEST_F(ExportAddresses, AddressesThatNameNoAccount) {
  // Ends with the street: no house.
  EXPECT_FALSE(m.Find("г. Сосновка, ул. Лесная").problem.empty());
  EXPECT_TRUE(Accounts("г. Сосновка, ул. Лесная").empty());
  // A street of another settlement.
  EXPECT_EQ(m.Find("г. Сосновка, ул. Садовая, д. 1").problem, "улица Садовая не найдена в населенном пункте Сосновка");
  EXPECT_FALSE(m.Find("г. Березники, ул. Лесная, д. 1").problem.empty());
  EXPECT_TRUE(Accounts("г. Сосновка, ул. Лесная, д. 13").empty());
  EXPECT_TRUE(Accounts("").empty());
}

TEST(StateExportKinds, ToldByThePhraseInTheFileNameOnly) {
  using K = worker::StateExportKind;
  EXPECT_EQ(worker::StateExportKindOf("/d/Экспорт сведений о приборах учета 01.xlsx"), K::MeterInfo);
  EXPECT_EQ(worker::StateExportKindOf("/d/Объекты жилищного фонда.xlsx"), K::HousingObjects);
  EXPECT_EQ(worker::StateExportKindOf("/d/Экспорт лицевых счетов, оснований и помещений.xlsx"), K::Accounts);
  EXPECT_EQ(worker::StateExportKindOf("/d/Экспорт ЕЛС 2025.xlsx"), K::UnifiedNumbers);
  // One file, one kind: the first phrase in order decides.
  EXPECT_EQ(worker::StateExportKindOf("/d/Объекты жилищного фонда и ЕЛС.xlsx"), K::HousingObjects);
  // A folder named with a phrase does not make its files a kind.
  EXPECT_EQ(worker::StateExportKindOf("/d/ЕЛС/выгрузка.xlsx"), std::nullopt);
  EXPECT_EQ(worker::StateExportKindOf("/d/выгрузка.xlsx"), std::nullopt);
}

}  // namespace
}  // namespace tv::state_exports::test
