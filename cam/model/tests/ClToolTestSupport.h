// Shared fixture of the tool, program-structure, set-up and tool-picture
// record tests: archive and XML round trips of sample records, reading CL
// data text through the exchange, and message boxes caught headless.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ClTestSupport.h"
#include "core/AbortFlag.h"
#include "core/MessageService.h"
#include "model/ClXmlExchange.h"
#include "sornex/XMLio.h"

using ClRecords = std::vector<std::unique_ptr<CCLdata>>;

class ClFamilyTest : public ClRecordTest {
 protected:
  void SetUp() override {
    ClRecordTest::SetUp();
    g_AbortFlag = false;
  }
  void TearDown() override { g_AbortFlag = false; }

  // Every record stored with set base words and loaded again: the same
  // record, and the same bytes when stored once more.
  static void ExpectArchiveRoundTrip(const ClRecords& records) {
    for (const auto& record : records) {
      const char* name = record->GetRuntimeClass()->m_lpszClassName;
      record->m_wLevel = 1;
      record->m_wExtra = 2;
      record->m_wReserved = 3;
      const std::vector<BYTE> bytes = StoreRecord(*record);
      auto loaded = LoadRecord(record->GetRuntimeClass(), bytes);
      EXPECT_TRUE(loaded->IsSameRecord(*record)) << name;
      EXPECT_EQ(StoreRecord(*loaded), bytes) << name;
      record->m_wLevel = record->m_wExtra = record->m_wReserved = 0;
    }
  }

  // The "ClData" element of the records as XML text.
  static std::string WriteXmlText(const ClRecords& records) {
    CCLdataList list;
    for (const auto& record : records) list.AddTail(record.get());
    XML* doc = XMLio::MakeXMLFromText("<Tessaly/>", 10);
    EXPECT_TRUE(WriteClDataXmlDocument(doc, list, "Cl Data Export"));
    list.RemoveAll();
    std::string text = XMLio::ToText(doc).GetString();
    XMLio::DeleteXML(doc);
    return text;
  }

  // Reads the first "ClData" element of the text into the exchange's list;
  // the number of records read.
  INT_PTR ReadXmlText(const std::string& text) {
    exchange.Reset();
    XML* doc = XMLio::MakeXMLFromText(text.c_str(), text.size());
    EXPECT_NE(doc, nullptr) << text;
    exchange.ProcessClDataXml(doc, XMLio::GetTessalyElement(doc, nullptr, "ClData"), exchange.m_RecordList);
    XMLio::DeleteXML(doc);
    return exchange.m_RecordList.GetCount();
  }

  // Each record written to XML and read back is the same record.
  void ExpectXmlRoundTrip(const ClRecords& records) {
    ASSERT_EQ(ReadXmlText(WriteXmlText(records)), static_cast<INT_PTR>(records.size()));
    POSITION pos = exchange.m_RecordList.GetHeadPosition();
    for (const auto& record : records) {
      const CCLdata* read = exchange.m_RecordList.GetNext(pos);
      EXPECT_TRUE(read->IsSameRecord(*record)) << record->GetRuntimeClass()->m_lpszClassName;
    }
  }

  template <class T>
  T& Read(int index) {
    POSITION pos = exchange.m_RecordList.FindIndex(index);
    EXPECT_NE(pos, nullptr) << "record " << index;
    T* record = pos ? dynamic_cast<T*>(exchange.m_RecordList.GetAt(pos)) : nullptr;
    EXPECT_NE(record, nullptr) << "record " << index;
    static T missing;
    return record ? *record : missing;
  }

  // The listing lines of the records, in order.
  std::vector<std::string> Listing(const ClRecords& records) {
    pp.ClearRecord();
    for (const auto& record : records) record->ListLine(pp);
    return pp.m_listing;
  }

  CHeadlessMessageService messages;
  CScopedMessageService scoped{messages};
  CXmlExchange exchange;
};
