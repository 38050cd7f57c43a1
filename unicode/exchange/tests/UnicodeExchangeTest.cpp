// The record framing of the Unicode text exchange: names and records as
// bytes, and the reader's refusal of a record of the wrong length or one
// cut short.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/Exceptions.h"
#include "unicodex/UnicodeExchange.h"

namespace {

std::vector<BYTE> Stored(void (*write)(CArchive&)) {
  CMemFile file;
  CArchive ar(&file, CArchive::store);
  write(ar);
  ar.Close();
  return file.Detach();
}

TEST(UnicodeExchange, NamesCarryTheirTerminatorInTheirLength) {
  const auto bytes = Stored([](CArchive& ar) {
    unicodex::WriteName(ar, u"");
    unicodex::WriteName(ar, u"Ab");
  });
  const std::vector<BYTE> expected = {2, 0, 0, 0, 0, 0,                  // "" : length 2, the terminator
                                      6, 0, 0, 0, 'A', 0, 'b', 0, 0, 0};  // "Ab": 2k + 2
  EXPECT_EQ(bytes, expected);
}

TEST(UnicodeExchange, RecordRoundTripAndRefusals) {
  UNITSDATA sent{};
  sent.dScale = 2.5;
  sent.nUnits = 1;
  std::memcpy(sent.szLengthUnit, u"mm", 6);
  const auto good = Stored([](CArchive& ar) {
    UNITSDATA u{};
    u.dScale = 2.5;
    u.nUnits = 1;
    std::memcpy(u.szLengthUnit, u"mm", 6);
    unicodex::WriteRecord(ar, u);
  });
  ASSERT_EQ(good.size(), 4u + 416u);
  EXPECT_EQ(good[0] | good[1] << 8, 416);

  {
    CMemFile file(good);
    CArchive ar(&file, CArchive::load);
    UNITSDATA back{};
    ASSERT_TRUE(unicodex::ReadRecord(ar, back));
    EXPECT_EQ(std::memcmp(&back, &sent, sizeof sent), 0);
    EXPECT_EQ(unicodex::FixedText(back.szLengthUnit), u"mm");
  }
  {  // a length that is not the record's: refused, record untouched
    auto bad = good;
    bad[0] = 0x20;
    CMemFile file(bad);
    CArchive ar(&file, CArchive::load);
    UNITSDATA back{};
    back.nUnits = 7;
    EXPECT_FALSE(unicodex::ReadRecord(ar, back));
    EXPECT_EQ(back.nUnits, 7);
  }
  {  // a stream that ends inside the record throws, record untouched
    auto cut = good;
    cut.resize(100);
    CMemFile file(cut);
    CArchive ar(&file, CArchive::load);
    UNITSDATA back{};
    back.nUnits = 7;
    EXPECT_THROW((void)unicodex::ReadRecord(ar, back), CArchiveException);
    EXPECT_EQ(back.nUnits, 7);
  }
}

TEST(UnicodeExchange, FixedTextStopsAtZeroOrCapacity) {
  const char16_t full[3] = {u'a', u'b', u'c'};
  EXPECT_EQ(unicodex::FixedText(full), u"abc");
  const char16_t part[4] = {u'a', 0, u'c', 0};
  EXPECT_EQ(unicodex::FixedText(part), u"a");
}

}  // namespace
