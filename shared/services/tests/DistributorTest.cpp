// Distributor information: the records of distributor 1, refusal of any
// other distributor, and copies cut to the caller's buffer sizes without
// writing past them or splitting a character.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "core/Collections.h"
#include "services/Corvane32.h"
#include "services/Cv32Exports.h"

namespace {

// A buffer filled with a sentinel, to see how far a call wrote.
struct Buffer {
  char bytes[300];
  Buffer() { std::memset(bytes, '#', sizeof bytes); }
  size_t Written() const {
    size_t n = sizeof bytes;
    while (n > 0 && bytes[n - 1] == '#') --n;
    return n;
  }
};

CString Field(const CString& record, int index) {
  int pos = 0;
  CString field;
  for (int i = 0; i <= index; ++i) {
    const int bar = record.Find('|', pos);
    field = bar < 0 ? record.Mid(pos) : record.Mid(pos, bar - pos);
    pos = bar + 1;
  }
  return field;
}

TEST(Distributor, TheContactRecordAloneWithTheWebSiteAsField5) {
  EXPECT_EQ(Cv32_GetOemID(), 1);
  Buffer contact;
  ASSERT_TRUE(Cv32_GetOemStrings(1, 0, nullptr, 255, contact.bytes, 0, nullptr, 0, nullptr));
  const CString record = contact.bytes;
  EXPECT_EQ(record, CCorvane32App::Get().LoadString(IDS_CV32_OEM_CONTACT));
  EXPECT_EQ(Field(record, 0), "Corvane Software");
  EXPECT_EQ(Field(record, 5), "https://www.tessaly.example");
  EXPECT_EQ(Field(record, 6), "");
}

TEST(Distributor, AnotherDistributorGetsNothing) {
  Buffer name, contact;
  CString posts = "untouched";
  EXPECT_FALSE(Cv32_GetOemStrings(2, 255, name.bytes, 255, contact.bytes, 0, nullptr, 0, nullptr));
  EXPECT_EQ(name.Written(), 0u);
  EXPECT_EQ(contact.Written(), 0u);
  EXPECT_EQ(Cv32_GetOemPosts(2, &posts), 0);
  EXPECT_EQ(posts, "untouched");
  EXPECT_EQ(Cv32_GetOemPosts(1, nullptr), 0);
  EXPECT_EQ(Cv32_GetOemSimulator(0, &posts), 0);
}

TEST(Distributor, CopiesAreCutToTheirSizes) {
  Buffer name, support, title;
  ASSERT_TRUE(Cv32_GetOemStrings(1, 4, name.bytes, 0, nullptr, 0, support.bytes, 3, title.bytes));
  EXPECT_STREQ(name.bytes, "Corv");
  EXPECT_EQ(name.Written(), 5u);  // four characters and the zero
  EXPECT_EQ(support.Written(), 0u);  // size 0: skipped
  EXPECT_STREQ(title.bytes, "Cor");

  // Sizes count bytes, and a character is never split: "Kraków" cut one
  // byte into its ó ends before it, cut after the ó keeps it.
  const CString contact = CCorvane32App::Get().LoadString(IDS_CV32_OEM_CONTACT);
  const int beforeO = static_cast<int>(std::string_view(contact.str()).find("ów"));
  for (const auto& [size, kept] : {std::pair{beforeO + 1, beforeO}, std::pair{beforeO + 2, beforeO + 2}}) {
    Buffer cut;
    ASSERT_TRUE(Cv32_GetOemStrings(1, 0, nullptr, size, cut.bytes, 0, nullptr, 0, nullptr));
    EXPECT_EQ(cut.Written(), static_cast<size_t>(kept) + 1) << size;
    EXPECT_EQ(CString(cut.bytes), contact.Left(kept));
  }
  // A buffer as long as the record has characters is shorter than its
  // bytes: the copy stops within it.
  int characters = 0;
  for (char c : std::string_view(contact.str())) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  ASSERT_LT(characters, contact.GetLength());
  Buffer fits;
  ASSERT_TRUE(Cv32_GetOemStrings(1, 0, nullptr, characters, fits.bytes, 0, nullptr, 0, nullptr));
  EXPECT_LE(fits.Written(), static_cast<size_t>(characters) + 1);

  Buffer code;
  EXPECT_EQ(Cv32_GetProductCode(2, code.bytes), 2);
  EXPECT_STREQ(code.bytes, "TR");
  EXPECT_EQ(code.Written(), 3u);
  EXPECT_EQ(Cv32_GetProductCode(255, code.bytes), 7);
  EXPECT_STREQ(code.bytes, "TR-ZE47");
  Buffer none;
  EXPECT_EQ(Cv32_GetProductCode(-1, none.bytes), 0);
  EXPECT_EQ(none.Written(), 0u);
  EXPECT_EQ(Cv32_GetProductCode(0, none.bytes), 0);
  EXPECT_EQ(none.Written(), 1u);
}

TEST(Distributor, PatternRecords) {
  CString text;
  EXPECT_EQ(Cv32_GetOemPosts(1, &text), 28);
  EXPECT_EQ(text, "M_*.ppr|T_*.ppr|W_*.ppr|12||");
  EXPECT_EQ(Cv32_GetOemSimulator(1, &text), 31);
  EXPECT_EQ(text, "SM_*.ppr|ST_*.ppr|SW_*.ppr|12||");
  EXPECT_EQ(Field(text, 2), "SW_*.ppr");
}

}  // namespace
