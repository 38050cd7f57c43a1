// Fixtures of the cycle record tests: a clean drilling keyword and abort
// flag, a recording message service, expansions of plain moves, the XML
// text of a record list and its reading back, and a comparison of record
// lists that follows expansions and drilling depths.
#pragma once

#include <string>

#include "ClTestSupport.h"
#include "core/AbortFlag.h"
#include "core/MessageService.h"
#include "model/ClCycle.h"
#include "model/ClMotion.h"
#include "model/ClXmlExchange.h"
#include "sornex/XMLio.h"

// Appends a feed move at the given level to the list.
inline void AddMove(CCLdataList& list, const C3dPoint& from, const C3dPoint& to, int level) {
  auto* move = new CCL_Goto(from, to, 0);
  move->m_wLevel = static_cast<WORD>(level);
  list.AddTail(move);
}

// The moves of drilling one hole at (x, y): approach and retract at level
// 1, the feed to depth at level 0.
inline void AddHole(CCLdataList& list, double x, double y) {
  AddMove(list, C3dPoint(x, y, 10), C3dPoint(x, y, 2), 1);
  AddMove(list, C3dPoint(x, y, 2), C3dPoint(x, y, -5), 0);
  AddMove(list, C3dPoint(x, y, -5), C3dPoint(x, y, 10), 1);
}

class ClCycleTest : public ClRecordTest {
 protected:
  void SetUp() override {
    ClRecordTest::SetUp();
    RegisterClXmlMessages();
    g_DrillKeyword = "DRILL";
    g_AbortFlag = false;
  }
  void TearDown() override { g_AbortFlag = false; }

  // The XML text of a "ClData" element holding the records.
  static std::string XmlText(CCLdataList& list) {
    XML* doc = XMLio::MakeXMLFromText("<Tessaly/>", 10);
    EXPECT_TRUE(WriteClDataXmlDocument(doc, list, "Cl Data Export"));
    std::string text = XMLio::ToText(doc).GetString();
    XMLio::DeleteXML(doc);
    return text;
  }
  // Reads the records of the text's "ClData" element into the exchange.
  void ReadXml(const std::string& text) {
    XML* doc = XMLio::MakeXMLFromText(text.c_str(), text.size());
    ASSERT_NE(doc, nullptr) << text;
    exchange.ProcessClDataXml(doc, XMLio::GetTessalyElement(doc, nullptr, "ClData"), exchange.m_RecordList);
    XMLio::DeleteXML(doc);
  }

  CHeadlessMessageService messages;
  CScopedMessageService scoped{messages};
  CXmlExchange exchange;
};

// Same records in the same order, expansions and drilling depths included.
::testing::AssertionResult SameClRecords(const CCLdataList& a, const CCLdataList& b);

// A list that deletes its records.
struct OwnedClList : CCLdataList {
  ~OwnedClList() { DeleteClList(*this); }
};
