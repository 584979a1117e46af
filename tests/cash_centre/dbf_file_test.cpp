// The dBase layer: tables written through it and read back by python3-dbfread, and files the way FoxPro
// writes them (binary fields, a Windows code page, a deleted record) made byte by byte and read through it.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "dbf_dump.h"
#include "platform/dbf/dbf_file.h"
#include "platform/dbf/foxpro_fields.h"
#include "support/temp_dir.h"

namespace tv::dbf {
namespace {

using namespace std::chrono_literals;

// Puts v into its lowest bytes, least significant first, as dBase stores binary numbers;
// Le(0x1234, 2) gives the bytes 0x34, 0x12. Higher bytes are dropped, which is how a negative
// value cast to an unsigned type becomes its two's-complement pattern.
std::string Le(std::uint64_t v, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  return out;
}

// sys_days counts days from 1970-01-01, whose Julian day number is 2440588, so the sum is the
// Julian day number that the date-time fields below carry in their first four bytes.
std::int64_t JulianDay(std::chrono::year_month_day d) {
  return std::chrono::sys_days{d}.time_since_epoch().count() + 2440588;
}

struct RawField {
  std::string name;
  char type;
  int width, decimals;
};

// A table as FoxPro writes it: version 0x30, the field list ended by 0x0D and the 263-byte back link.
std::string FoxProTable(const std::vector<RawField>& fields, const std::vector<std::string>& records, int driver) {
  // Starts at 1 for the deletion flag byte that leads every record; the six fields of the FoxPro
  // test give 1+10+8+4+8+8+8 = 47.
  int record_length = 1;
  for (const RawField& f : fields) record_length += f.width;
  // The 32-byte header, one 32-byte descriptor per field, the 0x0D terminator and the back link:
  // six fields give 32+192+1+263 = 488.
  const int header_length = 32 + 32 * static_cast<int>(fields.size()) + 1 + 263;
  std::string h(32, '\0');
  h[0] = 0x30;
  h[1] = 125, h[2] = 3, h[3] = 5;
  h.replace(4, 4, Le(records.size(), 4));
  h.replace(8, 2, Le(static_cast<std::uint64_t>(header_length), 2));
  h.replace(10, 2, Le(static_cast<std::uint64_t>(record_length), 2));
  h[29] = static_cast<char>(driver);
  // Each field's offset within the record, counted after the flag byte.
  int displacement = 1;
  for (const RawField& f : fields) {
    std::string d(32, '\0');
    d.replace(0, f.name.size(), f.name);
    d[11] = f.type;
    d.replace(12, 4, Le(static_cast<std::uint64_t>(displacement), 4));
    d[16] = static_cast<char>(f.width);
    d[17] = static_cast<char>(f.decimals);
    h += d;
    displacement += f.width;
  }
  h += '\x0D';
  h += std::string(263, '\0');
  // Records are appended as given, so each must already be record_length bytes long and start with
  // its flag byte, ' ' or '*'.
  for (const std::string& r : records) h += r;
  return h + '\x1A';
}

void Write(const std::filesystem::path& file, const std::string& bytes) {
  // Binary mode keeps every byte as given, with no newline translation.
  std::ofstream(file, std::ios::binary) << bytes;
}

TEST(DbfFile, WrittenTablesReadBackByAnIndependentReader) {
  tv::test::TempDir dir;
  const auto file = dir.Path() / "t.dbf";
  CreateTable(file, {{"name", 'C', 8}, {"sum", 'N', 10, 2}, {"n", 'N', 3}, {"day", 'D', 8}, {"note", 'C', 4}},
              CodePage::Cp866);
  TableAppender t(file);
  t.Append();
  t.Set("name", "Ёлкина Анна");  // cut to 8 characters, not bytes
  t.Set("sum", -1234.5);
  t.Set("n", 7.0);
  t.SetDate("day", "05.03.2025");
  t.Set("note", "a€b");  // no place in the code page: "?"
  t.Append();  // a record with nothing set stays blank
  t.Append();
  t.Set("NAME", "Щ");
  // A text that is no date leaves the field blank, as the dump's last line shows.
  t.SetDate("day", "нет даты");
  EXPECT_THROW(t.Set("missing", "x"), DbfError);
  t.Close();

  // The independent reader prints sum as -1234.5, while TableReader::Text below gives -1234.50
  // with the field's two decimals; the blank record is five empty fields.
  EXPECT_EQ(tv::test::DbfDump(file), (std::vector<std::string>{"name\tsum\tn\tday\tnote", "Ёлкина А\t-1234.5\t7\t05.03.2025\ta?b",
                                                               "\t\t\t\t", "Щ\t\t\t\t"}));
  const TableReader r(file);
  EXPECT_EQ(r.Page(), CodePage::Cp866);
  ASSERT_EQ(r.RecordCount(), 3);
  EXPECT_EQ(r.Text(0, *r.Field("NAME")), "Ёлкина А");
  EXPECT_EQ(r.Text(0, *r.Field("sum")), "-1234.50");
  EXPECT_EQ(r.Text(0, *r.Field("day")), "05.03.2025");
  EXPECT_EQ(r.Text(1, *r.Field("day")), "");
  EXPECT_FALSE(r.Field("absent"));

  // A later appender adds after what is there.
  TableAppender more(file);
  // An appender opened on an existing table starts from its three records; the dump then holds the
  // header line plus four records.
  EXPECT_EQ(more.RecordCount(), 3);
  more.Append();
  more.Set("n", 1.0);
  more.Close();
  EXPECT_EQ(tv::test::DbfDump(file).size(), 5u);
}

TEST(DbfFile, FoxProBinaryFieldsCodePageAndDeletedRecords) {
  tv::test::TempDir dir;
  const std::vector<RawField> fields{{"ls", 'C', 10, 0}, {"summa", 'Y', 8, 4}, {"kol", 'I', 4, 0},
                                     {"rate", 'B', 8, 2}, {"paid", 'T', 8, 0}, {"date", 'D', 8, 0}};
  double rate = 0.1;
  std::uint64_t rate_bits;
  std::memcpy(&rate_bits, &rate, 8);
  const std::int64_t day = JulianDay(2025y / 3 / 5);
  const std::string kod = "\xC8\xE2 10 01";  // "Ив 10 01" in Windows-1251
  // Each record is 47 bytes: the flag, 10 characters, then the binary fields. The currency
  // 12,345,000 is read with four implied decimals as 1234.5, and 45,015,000 milliseconds past
  // midnight is 12:30:15. The second record is marked deleted by '*'; the third holds zeros, which
  // read as 0 or blank.
  const std::vector<std::string> records{
      " " + kod + "  " + Le(static_cast<std::uint64_t>(12'345'000), 8) + Le(static_cast<std::uint32_t>(-3), 4) +
          Le(rate_bits, 8) + Le(static_cast<std::uint64_t>(day), 4) + Le((12 * 3600 + 30 * 60 + 15) * 1000, 4) +
          "20250305",
      "*" + std::string(10, 'x') + std::string(28, '\0') + "20250101",
      " " + std::string(10, ' ') + Le(static_cast<std::uint64_t>(-5000), 8) + std::string(4, '\0') +
          std::string(8, '\0') + std::string(8, '\0') + "        "};
  const auto file = dir.Path() / "opl.dbf";
  // The driver byte 0xC9 is what the test expects TableReader to report as Cp1251.
  Write(file, FoxProTable(fields, records, 0xC9));

  const TableReader r(file);
  EXPECT_EQ(r.Page(), CodePage::Cp1251);
  ASSERT_EQ(r.RecordCount(), 3);
  ASSERT_TRUE(r.Field("date"));
  EXPECT_EQ(r.Text(0, 0), "Ив 10 01");
  EXPECT_EQ(r.Text(0, 1), "1234.5");
  EXPECT_EQ(r.Text(0, 2), "-3");
  EXPECT_EQ(r.Text(0, 3), "0.1");
  EXPECT_EQ(r.Text(0, 4), "05.03.2025 12:30:15");
  EXPECT_EQ(r.Text(0, 5), "05.03.2025");
  EXPECT_TRUE(r.Deleted(1));
  EXPECT_FALSE(r.Deleted(2));
  EXPECT_EQ(r.Text(2, 1), "-0.5");
  EXPECT_EQ(r.Text(2, 2), "0");
  EXPECT_EQ(r.Text(2, 4), "");  // a blank date-time
  EXPECT_EQ(r.Text(2, 5), "");
  // The independent reader agrees on what it can read (it skips the deleted record).
  const auto dump = tv::test::DbfDump(file);
  // The header line plus records 0 and 2, so dump[1] is record 0.
  ASSERT_EQ(dump.size(), 3u);
  EXPECT_EQ(dump[1], "Ив 10 01\t1234.5\t-3\t0.1\t05.03.2025 12:30:15\t05.03.2025");
}

TEST(DbfFile, BinaryDecodersOnTheirEdges) {
  // The extreme four-byte values must come back with their sign intact.
  EXPECT_EQ(DecodeInteger(Le(0x7FFFFFFF, 4)), 2147483647);
  EXPECT_EQ(DecodeInteger(Le(0x80000000, 4)), -2147483647 - 1);
  // A three-byte input gets no value, as does the seven-byte one given to DecodeDouble below.
  EXPECT_FALSE(DecodeInteger("abc"));
  // Eight bytes of 0xFF are -1, which at four implied decimals is -0.0001.
  EXPECT_DOUBLE_EQ(*DecodeCurrency(Le(static_cast<std::uint64_t>(-1), 8)), -0.0001);
  EXPECT_FALSE(DecodeDouble("1234567"));
  struct Case {
    std::int64_t day;
    int ms;
    std::string expected;  // "" for none
  } cases[] = {
      {JulianDay(2000y / 2 / 29), 0, "29.2.2000 0:0:0"},
      {JulianDay(1899y / 12 / 30), 86'399'000, "30.12.1899 23:59:59"},
      {JulianDay(2025y / 1 / 1), 999, "1.1.2025 0:0:1"},  // milliseconds rounded to the second
      {0, 0, ""},                                          // FoxPro's blank
      {JulianDay(2025y / 1 / 1), 86'400'000, ""},          // beyond the day
  };
  for (const Case& c : cases) {
    const auto v = DecodeDateTime(Le(static_cast<std::uint64_t>(c.day), 4) + Le(static_cast<std::uint64_t>(c.ms), 4));
    // Fields are joined unpadded, so the expected strings read like 1.1.2025 0:0:1.
    const std::string got = v ? std::to_string(v->day) + "." + std::to_string(v->month) + "." + std::to_string(v->year) +
                                    " " + std::to_string(v->hour) + ":" + std::to_string(v->minute) + ":" +
                                    std::to_string(v->second)
                              : "";
    EXPECT_EQ(got, c.expected) << c.day;
  }
}

TEST(DbfFile, WhatIsNotATableIsRefused) {
  tv::test::TempDir dir;
  Write(dir.Path() / "junk.dbf", "not a table at all");
  // A file with no table header and a path with no file both give DbfError.
  EXPECT_THROW(TableReader(dir.Path() / "junk.dbf"), DbfError);
  EXPECT_THROW(TableReader(dir.Path() / "missing.dbf"), DbfError);
}

}  // namespace
}  // namespace tv::dbf
