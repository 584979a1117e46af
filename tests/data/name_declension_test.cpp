#include "data/name_declension.h"

#include <gtest/gtest.h>

namespace tv::data {
namespace {

TEST(NameDeclension, DativeAndGenitiveByTheEndingsOfSurnameAndFirstName) {
  struct Case {
    const char* name;
    const char* dative;
    const char* genitive;
  };
  for (Case c : {
           Case{"ИВАНОВ ИВАН ИВАНОВИЧ", "Иванову Ивану Ивановичу", "Иванова Ивана Ивановича"},
           Case{"ПЕТРОВА АННА СЕРГЕЕВНА", "Петровой Анне Сергеевне", "Петровой Анны Сергеевны"},
           // a surname that does not change: a woman by her first name, a man otherwise
           Case{"КОВАЛЬ ОЛЬГА ИВАНОВНА", "Коваль Ольге Ивановне", "Коваль Ольгы Ивановны"},
           Case{"КОВАЛЬ ПЁТР ИВАНОВИЧ", "Коваль Пётру Ивановичу", "Коваль Пётра Ивановича"},
           // the surname alone decides a man's name
           Case{"СИДОРОВ ИЛЬЯ ПЕТРОВИЧ", "Сидорову Ильяу Петровичу", "Сидорова Ильяа Петровича"},
           // letter case and blanks of the input do not matter
           Case{"иванов иван иванович", "Иванову Ивану Ивановичу", "Иванова Ивана Ивановича"},
           Case{"  пЕТРОВА   Анна сергеевна ", "Петровой Анне Сергеевне", "Петровой Анны Сергеевны"},
           // fewer words decline what there is; a fourth word stays as it is
           Case{"ИВАНОВ", "Иванову", "Иванова"},
           Case{"ИВАНОВ ИВАН", "Иванову Ивану", "Иванова Ивана"},
           Case{"ИВАНОВ ИВАН ИВАНОВИЧ МЛАДШИЙ", "Иванову Ивану Ивановичу Младший", "Иванова Ивана Ивановича Младший"},
           Case{"", "", ""},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DeclineName(c.name, NameCase::Dative), c.dative);
    EXPECT_EQ(DeclineName(c.name, NameCase::Genitive), c.genitive);
  }
}

}  // namespace
}  // namespace tv::data
