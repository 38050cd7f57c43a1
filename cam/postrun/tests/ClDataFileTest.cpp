// Checks the CL data file: the archive bytes of the record list (count,
// first-use class tags, back references to known classes), a round trip of
// motion and modal records, and that missing, truncated or damaged files
// are reported and leave the list as it was.
#include "postrun/ClDataFile.h"

#include <vector>

#include "PostTestSupport.h"
#include "model/ClCycle.h"
#include "model/ClModal.h"
#include "model/ClMotion.h"
#include "model/ClProgram.h"
#include "quadrel/C3dPoint.h"

namespace {

class ClDataFileTest : public PostRunTest {
 protected:
  void SetUp() override {
    PostRunTest::SetUp();
    m_list.AddTail(new CCL_Goto(C3dPoint(0, 0, 5), C3dPoint(10, 20, 5), 1));
    m_list.AddTail(new CCL_Gocirc(C3dPoint(10, 20, 5), C3dPoint(10, 10, 5), C3dPoint(20, 10, 5), 1));
    m_list.AddTail(new CCL_Goto(C3dPoint(20, 10, 5), C3dPoint(20, 10, -2), 0));
    m_list.AddTail(new CCL_Clearp(12.5));
  }
  void TearDown() override {
    DeleteClList(m_list);
    PostRunTest::TearDown();
  }

  CCLdataList m_list;
};

std::vector<CCLdata*> Records(const CCLdataList& list) {
  std::vector<CCLdata*> records;
  for (CCLdata* r : list) records.push_back(r);
  return records;
}

}  // namespace

TEST_F(ClDataFileTest, ArchiveBytesAndRoundTrip) {
  const CString path = Path("part.cldata");
  ASSERT_TRUE(WriteClDataFile(path, m_list));
  const std::string bytes = ReadWholeFile(path);
  const std::string head("\x04\x00"                   // four records
                         "\xFF\xFF\x01\x00\x08\x00"   // new class, schema 1, name length 8
                         "CCL_Goto",
                         16);
  EXPECT_EQ(bytes.substr(0, head.size()), head);
  EXPECT_NE(bytes.find(std::string("\xFF\xFF\x01\x00\x0A\x00" "CCL_Gocirc", 16)), std::string::npos);
  // The second move names its class by the index the first one gave it.
  EXPECT_NE(bytes.find(std::string("\x01\x80", 2)), std::string::npos);

  CCLdataList read;
  ASSERT_TRUE(ReadClDataFile(path, read));
  const auto a = Records(m_list), b = Records(read);
  ASSERT_EQ(b.size(), a.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(a[i]->IsSameRecord(*b[i])) << i;
  DeleteClList(read);
  EXPECT_EQ(MessageCount(), 0u);
}

TEST_F(ClDataFileTest, DamagedFilesAreReportedAndChangeNothing) {
  const CString good = Path("good.cldata");
  ASSERT_TRUE(WriteClDataFile(good, m_list));
  const std::string bytes = ReadWholeFile(good);

  std::vector<std::string> damaged;
  for (size_t n = 0; n < bytes.size(); n += 3) damaged.push_back(bytes.substr(0, n));
  std::string badClass = bytes;
  badClass[8] = 'X';  // "CXL_Goto": no such class
  damaged.push_back(badClass);
  std::string hugeCount = bytes;
  hugeCount[0] = '\xFF';
  hugeCount[1] = '\xFE';
  damaged.push_back(hugeCount);

  CCLdataList list;
  list.AddTail(new CCL_Clearp(1.0));
  size_t messages = MessageCount();
  for (const std::string& d : damaged) {
    SCOPED_TRACE(d.size());
    const CString path = Path("damaged.cldata");
    WriteWholeFile(path, d);
    EXPECT_FALSE(ReadClDataFile(path, list));
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(MessageCount(), ++messages);
  }
  EXPECT_FALSE(ReadClDataFile(Path("missing.cldata"), list));
  EXPECT_EQ(list.GetCount(), 1);
  EXPECT_FALSE(WriteClDataFile(Path("no/folder.cldata"), m_list));
  EXPECT_EQ(MessageCount(), messages + 2);
  DeleteClList(list);
}

// A record list owns its records: a null, a record named twice and a
// subroutine or cycle that holds itself are refused like any damage, and
// nothing reaches the post program.
TEST_F(ClDataFileTest, NullRepeatedAndSelfHoldingRecordsAreRefused) {
  // The file of a list, cut where the first CCL_Clearp's class tag begins
  // and ended by the given tag instead.
  auto endedBy = [&](CCLdataList& list, const std::string& tag) {
    const CString path = Path("written.cldata");
    EXPECT_TRUE(WriteClDataFile(path, list));
    const std::string bytes = ReadWholeFile(path);
    const size_t name = bytes.find("CCL_Clearp");
    EXPECT_NE(name, std::string::npos);
    return bytes.substr(0, name - 6) + tag;
  };
  CCLdataList subroutine;
  auto* body = new CCL_Subroutine("S1", 1);
  body->m_lstRecords.AddTail(new CCL_Clearp(3.0));
  subroutine.AddTail(body);
  CCLdataList cycle;
  auto* drill = new CCL_Drill(2.0, 1.0, -5.0, 1.0, 0.0, 0, 0, nullptr);
  drill->m_listExpansion.AddTail(new CCL_Clearp(3.0));
  cycle.AddTail(drill);

  const std::string null("\x00\x00", 2), first("\x02\x00", 2);
  const struct {
    const char* what;
    std::string bytes;
  } damaged[] = {
      {"null record", endedBy(m_list, null)},
      {"first record again", endedBy(m_list, first)},
      {"subroutine holding itself", endedBy(subroutine, first)},
      {"cycle holding itself", endedBy(cycle, first)},
  };
  DeleteClList(subroutine);
  DeleteClList(cycle);

  CCLdataList list;
  list.AddTail(new CCL_Clearp(1.0));
  size_t messages = MessageCount();
  for (const auto& d : damaged) {
    SCOPED_TRACE(d.what);
    const CString path = Path("damaged.cldata");
    WriteWholeFile(path, d.bytes);
    EXPECT_FALSE(ReadClDataFile(path, list));
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(MessageCount(), ++messages);
  }
  DeleteClList(list);
}
