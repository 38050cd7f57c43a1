// The CL-data XML exchange: records written into a "ClData" element and read
// back through the keyword registry, the reader rules of the motion and
// modal records, the list stack, expansion and depth helpers, and the file.
#include <string>

#include "ClTestSupport.h"
#include "core/AbortFlag.h"
#include "core/Exceptions.h"
#include "core/MessageService.h"
#include "core/TempFile.h"
#include "core/UiSeams.h"
#include "model/ClModal.h"
#include "model/ClMotion.h"
#include "model/ClXmlExchange.h"
#include "sornex/XMLio.h"

// A record whose creation runs out of memory on demand.
class CClOutOfMemoryRecord : public CClRecord<CClOutOfMemoryRecord, CLT_Clearp> {
  DECLARE_SERIAL(CClOutOfMemoryRecord)
 public:
  static inline bool s_fail = false;
  double m_dValue = 0.0;
  CClOutOfMemoryRecord() {
    if (s_fail) AfxThrowMemoryException();
  }
  static const ClRecordShape& GetShape() {
    static const ClField archive[] = {FieldOf<&CClOutOfMemoryRecord::m_dValue>()};
    static const ClXml xml[] = {ClXml::V("Z", archive[0])};
    static const ClRecordShape shape{archive, xml};
    return shape;
  }
};
IMPLEMENT_SERIAL(CClOutOfMemoryRecord, CCLdata, 1)

namespace {

XML* Parse(const std::string& text) { return XMLio::MakeXMLFromText(text.c_str(), text.size()); }

class ClXmlTest : public ClRecordTest {
 protected:
  void SetUp() override {
    ClRecordTest::SetUp();
    g_AbortFlag = false;
  }
  void TearDown() override {
    XMLio::DeleteXML(doc);
    g_AbortFlag = false;
  }

  // Parses the text and reads its ClData element into the exchange.
  int Read(const std::string& text) {
    XMLio::DeleteXML(doc);
    doc = XMLio::MakeXMLFromText(text.c_str(), text.size());
    EXPECT_NE(doc, nullptr) << text;
    return exchange.ProcessClDataXml(doc, XMLio::GetTessalyElement(doc, nullptr, "ClData"), exchange.m_RecordList);
  }
  template <class T>
  T& Record(int index) {
    POSITION pos = exchange.m_RecordList.FindIndex(index);
    EXPECT_NE(pos, nullptr);
    T* record = dynamic_cast<T*>(exchange.m_RecordList.GetAt(pos));
    EXPECT_NE(record, nullptr) << "record " << index;
    return *record;
  }

  CHeadlessMessageService messages;
  CScopedMessageService scoped{messages};
  CXmlExchange exchange;
  XML* doc = nullptr;
};

TEST_F(ClXmlTest, EveryRecordComesBackFromItsElement) {
  auto samples = MakeSampleRecords();
  CCLdataList list;
  for (auto& record : samples) list.AddTail(record.get());
  doc = XMLio::MakeXMLFromText("<Tessaly/>", 10);
  ASSERT_TRUE(WriteClDataXmlDocument(doc, list, "Cl Data Export"));
  list.RemoveAll();
  const std::string text = XMLio::ToText(doc).GetString();
  EXPECT_NE(text.find("<Application APP=\"Ombrix\" IO=\"Cl Data Export\" VER=\"11,0,1000,0\""), std::string::npos);
  EXPECT_NE(text.find("<RAPID />"), std::string::npos) << text;
  EXPECT_LT(text.find("<RAPID />"), text.find("<GOTO XS=\"0\" YS=\"0\" ZS=\"0\" XE=\"1\" YE=\"2\" ZE=\"3\" RAPID=\"1\" LEVEL=\"0\" />"));
  EXPECT_NE(text.find("<CUTCOM CRC=\"-1\" Note=\"Left\" />"), std::string::npos);
  EXPECT_NE(text.find("<TLCCOM TLC=\"1\" Text=\"ON\" Z=\"12.5\" />"), std::string::npos);
  EXPECT_NE(text.find("<SAFPOS X=\"1\" Y=\"2\" Z=\"3\" TURRET=\"2\" TURRETNAME=\"FRONT\" />"), std::string::npos);
  EXPECT_NE(text.find("<GOHOME X=\"100\" Y=\"200\" Z=\"50\" TURRET=\"2\" Note=\"FRONT\" />"), std::string::npos);
  EXPECT_NE(text.find("<WSURF Z=\"-1.5\" />"), std::string::npos);
  EXPECT_NE(text.find("<CIRCLE XS=\"10\" YS=\"0\" XE=\"0\" YE=\"-10\" XC=\"0\" YC=\"0\" DIR=\"1\" />"),
            std::string::npos);

  XMLElement* clData = XMLio::GetTessalyElement(doc, nullptr, "ClData");
  EXPECT_EQ(exchange.ProcessClDataXml(doc, clData, exchange.m_RecordList), static_cast<int>(samples.size()));
  ASSERT_EQ(exchange.m_RecordList.GetCount(), static_cast<INT_PTR>(samples.size()));
  POSITION pos = exchange.m_RecordList.GetHeadPosition();
  for (auto& sample : samples) {
    CCLdata* read = exchange.m_RecordList.GetNext(pos);
    EXPECT_TRUE(read->IsSameRecord(*sample)) << sample->GetRuntimeClass()->m_lpszClassName;
  }
  EXPECT_EQ(g_PendingRapid, 0);
  EXPECT_TRUE(messages.Calls().empty());
}

TEST_F(ClXmlTest, FileRoundTrip) {
  CTempFolder folder;
  const CString path = folder.Child("cl.xml");
  auto samples = MakeSampleRecords();
  CCLdataList list;
  for (auto& record : samples) list.AddTail(record.get());
  ASSERT_TRUE(WriteClDataXml(path, list, "Cl Data Export"));
  list.RemoveAll();
  ASSERT_TRUE(exchange.ReadClDataFile(path));
  EXPECT_EQ(exchange.m_RecordList.GetCount(), static_cast<INT_PTR>(samples.size()));
  EXPECT_FALSE(exchange.ReadClDataFile(folder.Child("missing.xml")));
}

TEST_F(ClXmlTest, RealsArriveWithSinglePrecision) {
  Read(R"(<T><ClData><CLEARP Z="0.1"/></ClData></T>)");
  EXPECT_EQ(Record<CCL_Clearp>(0).m_dValue, static_cast<double>(0.1f));
  CCLdataList list;
  CCL_Clearp written(0.1);
  list.AddTail(&written);
  XML* out = XMLio::MakeXMLFromText("<Tessaly/>", 10);
  WriteClDataXmlDocument(out, list, "");
  list.RemoveAll();
  const CString text = XMLio::ToText(out);
  XMLio::DeleteXML(out);
  CXmlExchange again;
  XML* in = XMLio::MakeXMLFromText(text, text.GetLength());
  again.ProcessClDataXml(in, XMLio::GetTessalyElement(in, nullptr, "ClData"), again.m_RecordList);
  XMLio::DeleteXML(in);
  EXPECT_EQ(static_cast<CCL_Clearp*>(again.m_RecordList.GetHead())->m_dValue, static_cast<double>(0.1f));
}

TEST_F(ClXmlTest, RapidElementMakesOnlyTheNextGotoRapid) {
  Read(R"(<T><ClData><RAPID/><GOTO XE="1" LEVEL="1"/><GOTO XE="2" X="5" Z="-1"/><rapid XE="3"/>
          <GOTO RAPID="1"/></ClData></T>)");
  ASSERT_EQ(exchange.m_RecordList.GetCount(), 4);
  EXPECT_EQ(Record<CCL_Goto>(0).m_bRapid, 1);
  EXPECT_EQ(Record<CCL_Goto>(0).m_wLevel, 1);
  EXPECT_EQ(Record<CCL_Goto>(1).m_bRapid, 0);
  EXPECT_EQ(Record<CCL_Goto>(1).m_wLevel, 0);
  EXPECT_EQ(Record<CCL_Goto>(1).m_ptEnd, C3dPoint(5, 0, -1));  // X, Y, Z overwrite the end
  EXPECT_EQ(Record<CCL_Goto>(2).m_ptEnd.x, 3.0);                // small letters: a GOTO
  EXPECT_EQ(Record<CCL_Goto>(3).m_bRapid, 1);
  EXPECT_EQ(Record<CCL_Goto>(3).m_nFlags, 0);
}

TEST_F(ClXmlTest, ArcDirectionByElementName) {
  Read(R"(<T><ClData>
      <GOCLW XS="1" XC="0" XE="-1" DIR="2"/>
      <GOACLW XS="1" XE="-1"/>
      <GOCIRC XS="1" XE="-1" DIR="1"/>
      <GOCIRC XS="1" XE="-1" DIR="7"/>
      <GOCIRC XS="1" XE="-1"/>
      <goclw XS="1" XE="-1" DIR="1"/>
      <CIRCLE XS="3" YS="4" XC="0" YC="0" XE="-3" YE="4" DIR="1"/>
    </ClData></T>)");
  ASSERT_EQ(exchange.m_RecordList.GetCount(), 7);
  const int expected[] = {1, 2, 1, 2, 2, 2};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(Record<CCL_Gocirc>(i).m_Arc.dir, expected[i]) << i;
    EXPECT_EQ(Record<CCL_Gocirc>(i).m_bQuadrantMode, 1) << i;
  }
  EXPECT_EQ(Record<CCL_Gocirc>(0).m_Arc.radius, 1.0);
  EXPECT_EQ(Record<CCL_Circle>(6).m_Arc.radius, 5.0);  // from the centre and the start
  EXPECT_EQ(Record<CCL_Circle>(6).m_Arc.dir, 1);
}

TEST_F(ClXmlTest, MissingVariablesTakeTheReaderDefaults) {
  Read(R"(<T><ClData><CLEARP/><CUTCOM/><SAFPOS/><TLCCOM Text="ON"/><ROTAXIS id="66" axis1="2.5"/></ClData></T>)");
  ASSERT_EQ(exchange.m_RecordList.GetCount(), 5);
  EXPECT_EQ(Record<CCL_Clearp>(0).m_dValue, 0.0);
  EXPECT_EQ(Record<CCL_Cutcom>(1).m_nSide, -1);
  EXPECT_EQ(Record<CCL_Safpos>(2).m_nTurret, -1);
  EXPECT_EQ(Record<CCL_Tlccom>(3).m_bOn, -1);  // the text is not read back
  EXPECT_EQ(Record<CCL_Rotaxis>(4).m_nAxis, 66);  // names ignore case
  EXPECT_EQ(Record<CCL_Rotaxis>(4).m_dAxis1, 2.5);
}

TEST_F(ClXmlTest, OnlyRegisteredKeywordsAreRead) {
  EXPECT_EQ(Read(R"(<T><ClData><INSERT/><Nonsense Z="1"/><workshift REG="3"/></ClData></T>)"), 1);
  ASSERT_EQ(exchange.m_RecordList.GetCount(), 1);
  EXPECT_EQ(Record<CCL_Workshift>(0).m_nRegister, 3);
  EXPECT_TRUE(messages.Calls().empty());
}

TEST_F(ClXmlTest, LongListsShowProgress) {
  struct Sink : CProgressSink {
    std::vector<int> begun;
    int steps = 0;
    void BeginProgress(int count, const char*) override { begun.push_back(count); }
    void StepProgress() override { ++steps; }
  } sink;
  CProgressSink* previous = SetProgressSink(&sink);
  std::string text = "<T><ClData>";
  for (int i = 0; i < 201; ++i) text += "<CLDIST Z=\"1\"/>";
  EXPECT_EQ(Read(text + "</ClData></T>"), 201);
  text = "<T><ClData>";
  for (int i = 0; i < 200; ++i) text += "<CLDIST Z=\"1\"/>";
  exchange.Reset();
  EXPECT_EQ(Read(text + "</ClData></T>"), 200);
  SetProgressSink(previous);
  EXPECT_EQ(sink.begun, (std::vector<int>{201, 0}));
  EXPECT_EQ(sink.steps, 201);
}

TEST_F(ClXmlTest, CancellingALongReadAsksFirst) {
  RegisterClXmlMessages();
  std::string text = "<T><ClData>";
  for (int i = 0; i < 250; ++i) text += "<CLDIST Z=\"1\"/>";
  text += "</ClData></T>";
  CHeadlessProgressSink sink;
  CScopedProgressSink scopedSink(sink);
  sink.CancelAtStep(100);

  // No keeps reading to the end.
  messages.QueueAnswer(IDNO);
  EXPECT_EQ(Read(text), 250);
  EXPECT_EQ(sink.Caption(), IDS_CLDATA_PROGRESS_TITLE);
  EXPECT_EQ(sink.Text(), "");  // the run was ended
  ASSERT_EQ(messages.Calls().size(), 1u);
  EXPECT_EQ(messages.Calls()[0].id, IDS_CLDATA_CANCEL_QUESTION);
  EXPECT_EQ(messages.Calls()[0].style & MB_DEFMASK, static_cast<UINT>(MB_DEFBUTTON2));
  EXPECT_NE(messages.Calls()[0].text.Find("not complete"), -1);

  // Yes stops after the records read so far.
  exchange.Reset();
  messages.Clear();
  messages.QueueAnswer(IDYES);
  EXPECT_EQ(Read(text), 0);
  EXPECT_EQ(exchange.m_RecordList.GetCount(), 100);
}

TEST_F(ClXmlTest, RecordThatCannotBeMadeIsSkippedWithTheMemoryMessage) {
  doc = Parse(R"(<CLEARP Z="4"/>)");
  CClOutOfMemoryRecord reader;
  CCLdataList list;
  CClOutOfMemoryRecord::s_fail = true;
  EXPECT_FALSE(reader.ReadXml(doc, XMLio::GetRootElement(doc), list, exchange));
  CClOutOfMemoryRecord::s_fail = false;
  EXPECT_TRUE(list.IsEmpty());
  ASSERT_EQ(messages.Calls().size(), 1u);
  EXPECT_EQ(messages.Calls()[0].text, CMemoryException().GetErrorMessage());
  EXPECT_TRUE(reader.ReadXml(doc, XMLio::GetRootElement(doc), list, exchange));
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_EQ(static_cast<CClOutOfMemoryRecord*>(list.GetHead())->m_dValue, 4.0);
  DeleteClList(list);
}

TEST_F(ClXmlTest, EmptyElementIsReported) {
  EXPECT_EQ(Read("<T><ClData/></T>"), 0);
  ASSERT_EQ(messages.Calls().size(), 1u);
  EXPECT_EQ(messages.Calls()[0].text, CString("There are no CL data records in the specified element"));
}

TEST_F(ClXmlTest, ListStackKeepsSixNestedLists) {
  RegisterClXmlMessages();
  CCLdataList lists[7];
  for (int i = 0; i < 6; ++i) exchange.PushList(&lists[i]);
  EXPECT_TRUE(messages.Calls().empty());
  exchange.PushList(&lists[6]);
  EXPECT_EQ(messages.Ids(), std::vector<UINT>{33580});
  EXPECT_EQ(messages.Calls()[0].text, CString("CL Data Stack overflow\nThe program contains too many nested subroutines."));
  EXPECT_TRUE(g_AbortFlag);
  EXPECT_EQ(&exchange.GetCurrentList(), &lists[5]);
  for (int i = 5; i > 0; --i) {
    exchange.PopList();
    EXPECT_EQ(&exchange.GetCurrentList(), &lists[i - 1]);
  }
  exchange.PopList();
  EXPECT_EQ(&exchange.GetCurrentList(), &exchange.m_RecordList);
  g_AbortFlag = false;
  exchange.PopList();
  EXPECT_EQ(messages.Ids(), (std::vector<UINT>{33580, 33581}));
  EXPECT_TRUE(g_AbortFlag);
  EXPECT_EQ(&exchange.GetCurrentList(), &exchange.m_RecordList);
}

TEST_F(ClXmlTest, ExpansionIsReadIntoThePushedListAndPoppedOnce) {
  doc = Parse(R"(<C><EXPANSION><CLEARP Z="1"/></EXPANSION><Other/><expansion><DEPTH Z="2"/></expansion></C>)");
  ASSERT_NE(doc, nullptr);
  CCLdataList expansion;
  exchange.PushList(&expansion);
  EXPECT_EQ(ReadXmlExpansion(doc, XMLio::GetRootElement(doc), expansion, exchange), 1);
  EXPECT_EQ(expansion.GetCount(), 2);
  EXPECT_EQ(&exchange.GetCurrentList(), &exchange.m_RecordList);
  EXPECT_EQ(exchange.GetDepth(), 0);
  DeleteClList(expansion);

  // A cycle element without children: nothing read, the stack still even.
  XML* empty = Parse("<C/>");
  exchange.PushList(&expansion);
  EXPECT_EQ(ReadXmlExpansion(empty, XMLio::GetRootElement(empty), expansion, exchange), 0);
  EXPECT_EQ(exchange.GetDepth(), 0);
  XMLio::DeleteXML(empty);
  EXPECT_TRUE(messages.Calls().empty());
}

TEST_F(ClXmlTest, DepthsAreTheZVariablesInOrder) {
  doc = Parse(R"(<C><depths Z1="-1" X1="5" Z2="-2.5"/><Depths Z1="9"/></C>)");
  ASSERT_NE(doc, nullptr);
  CArray<double> depths;
  EXPECT_EQ(ReadXmlDepths(doc, XMLio::GetRootElement(doc), depths), 2);
  ASSERT_EQ(depths.GetSize(), 2);
  EXPECT_EQ(depths[0], -1.0);
  EXPECT_EQ(depths[1], -2.5);
  XML* none = Parse("<C/>");
  EXPECT_EQ(ReadXmlDepths(none, XMLio::GetRootElement(none), depths), 0);
  XMLio::DeleteXML(none);
}

TEST_F(ClXmlTest, VariableSetLooksNamesUpIgnoringCase) {
  doc = Parse(R"(<E Alpha="3" beta="2.5" Name="x"/>)");
  CXmlVariableSet vars(doc, XMLio::GetRootElement(doc));
  int i = 0;
  double d = 1.0;
  CString s;
  EXPECT_TRUE(vars.GetInt("ALPHA", i));
  EXPECT_EQ(i, 3);
  EXPECT_FALSE(vars.GetInt("gamma", i));
  EXPECT_EQ(i, -1);
  EXPECT_TRUE(vars.GetDouble("Beta", d));
  EXPECT_EQ(d, 2.5);
  EXPECT_FALSE(vars.GetDouble("gamma", d));
  EXPECT_EQ(d, 0.0);
  EXPECT_FALSE(vars.GetString("gamma", s));
  EXPECT_EQ(s, CString("<Unknown>"));
  EXPECT_EQ(vars.GetCount(), 3);
  EXPECT_TRUE(vars.GetName(2, s));
  EXPECT_EQ(s, CString("Name"));
  EXPECT_FALSE(vars.GetName(3, s));
  EXPECT_FALSE(vars.GetName(-1, s));
}

}  // namespace
