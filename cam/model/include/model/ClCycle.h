// Canned-cycle CL records. A cycle reaches the CL data as one record with
// the cycle's parameters that owns its expansion: the ordinary records of
// the moves the cycle stands for. When posted, the loaded definition's
// cycle-mode table decides whether the cycle macro is called at each
// position (mode 2), defined once and called with "CALLCYCLE" (mode 4),
// suppressed (mode 8) or the expansion is replayed and closed with "ENDEXP"
// (any other mode, so also without a definition).
//
// This header holds what every cycle record shares and the drilling records
// (DRILL, REAM, BORE, TAP) with the peck-milling switch (PECKMILL). The
// milling and turning cycles are in ClMillCycle.h and ClTurnCycle.h.
#pragma once

#include "core/Collections.h"
#include "model/CLdata.h"

// Deepest nesting of CL lists below the program's own list: the machine
// tool's stack of current lists, the XML reader's list stack and the
// archive reader of cycle expansions all stop there.
inline constexpr int kMaxClListDepth = 6;

// The cycle modes of the definition's table that the records act on.
enum : int {
  CLCYCLE_EXPANDED = 1,  // any mode other than the three below
  CLCYCLE_CALL_EACH = 2,
  CLCYCLE_MODAL = 4,
  CLCYCLE_SUPPRESSED = 8,
};

// Archive form of an expansion: the framework's object list. Loading refuses
// (bad index) an expansion nested deeper than kMaxClListDepth.
void SerializeClExpansion(CArchive& ar, CCLdataList& expansion);
// Appends the child "EXPANSION" holding each record's element.
BOOL WriteClExpansionXml(XML* doc, XMLElement* element, CCLdataList& expansion);
// Makes the expansion the exchange's current list and reads the element's
// "EXPANSION" children into it; the exchange's list stack is as before.
void ReadClExpansionXml(XML* doc, XMLElement* element, CCLdataList& expansion, CXmlExchange& exchange);

// Posts a cycle's expansion in the given mode with the given cycle macro
// (the cycle record's ListLine has run; PostSetVariables too where the class
// wants it before the mode is read). With geometryInPlace the profile
// records of the expansion (IsGeometry) post themselves where they stand in
// modes 2 and 4 and are skipped when the cycle is expanded.
void PostClCycle(CCLdata& cycle, CCLdataList& expansion, IClPostContext& pp, const char* macro, int mode,
                 bool geometryInPlace);

// The dispatch of the cycle records whose variables are set before the mode
// is read (so also when expanded or suppressed): when active, ListLine,
// PostSetVariables, then PostClCycle with the definition's mode for the
// record's cycle index, or expanded when forceExpanded.
void PostClCycleVariablesFirst(CCLdata& cycle, CCLdataList& expansion, IClPostContext& pp, const char* macro,
                               bool geometryInPlace, bool forceExpanded = false);

// The nested record list that a record owns (a cycle's expansion).
class CClExpansionOwner {
 public:
  CCLdataList m_listExpansion;

  CClExpansionOwner() = default;
  CClExpansionOwner(const CClExpansionOwner&) = delete;
  CClExpansionOwner& operator=(const CClExpansionOwner&) = delete;
  virtual ~CClExpansionOwner() { DeleteClList(m_listExpansion); }
};

// The record's expansion; null for a record without one.
inline CCLdataList* GetClExpansion(CCLdata& record) {
  auto* owner = dynamic_cast<CClExpansionOwner*>(&record);
  return owner ? &owner->m_listExpansion : nullptr;
}

// The shared shape of a cycle record: the class's fields from its tables,
// then its own extra part, then the expansion, in the archive and in XML.
template <class T, int TYPE>
class CClCycleRecord : public CClRecord<T, TYPE>, public CClExpansionOwner {
 public:
  CClCycleRecord() = default;
  explicit CClCycleRecord(ClValuesTag) : CClRecord<T, TYPE>(kValues) {}

  void Serialize(CArchive& ar) override {
    this->SerializeFields(ar);
    SerializeExtra(ar);
    SerializeClExpansion(ar, m_listExpansion);
  }
  BOOL WriteXml(XML* doc, XMLElement* parent) override {
    XMLElement* element = nullptr;
    const BOOL made = this->WriteXmlFields(doc, parent, XmlName(), &element);
    if (!element) return FALSE;
    WriteXmlExtra(doc, element);
    WriteClExpansionXml(doc, element, m_listExpansion);
    return made;
  }
  BOOL ReadXml(XML* doc, XMLElement* element, CCLdataList& list, CXmlExchange& exchange) override {
    if (!this->ReadXmlFields(doc, element, list)) return FALSE;
    auto* record = static_cast<CClCycleRecord*>(static_cast<T*>(list.GetTail()));
    if (!record->ReadXmlExtra(doc, element)) {
      delete list.RemoveTail();
      return FALSE;
    }
    ReadClExpansionXml(doc, element, record->m_listExpansion, exchange);
    return TRUE;
  }

 protected:
  // The element name; the keyword unless the class chooses by its own rule.
  virtual const char* XmlName() const { return GetClKeyword(TYPE); }
  // What a class stores between its fields and the expansion.
  virtual void SerializeExtra(CArchive&) {}
  virtual void WriteXmlExtra(XML*, XMLElement*) {}
  // FALSE (the record is dropped) when memory ran out.
  virtual BOOL ReadXmlExtra(XML*, XMLElement*) { return TRUE; }
};

// ---------------------------------------------------------------------------
// Drilling records

// Option bits of the drilling records.
enum : int {
  CLDRILL_CLEAR_PLANE = 2,   // retract to the machine's clear plane
  CLDRILL_DWELL = 4,         // dwell at the bottom
  CLDRILL_CHIP_BREAK = 8,    // chip-breaking pecks
  CLDRILL_DEEP = 16,         // deep-hole pecks with full retract
  CLDRILL_NO_REVERSAL = 32,  // tapping without spindle reversal
  CLDRILL_RAPID_BACK = 64,   // rapid re-approach between deep-hole pecks
  CLDRILL_NO_LEAD = 128,     // no tool-lead allowance (the path's own)
};

// The current drilling keyword: the one the last posted DRILL record chose;
// its listing line, macro and XML element use it.
extern const char* g_DrillKeyword;

// The fields every drilling record shares.
template <class T, int TYPE>
class CClDrillRecord : public CClCycleRecord<T, TYPE> {
 public:
  double m_dRetractZ = 0.0;   // initial and retract level
  double m_dRPlane = 0.0;     // where the rapid approach ends
  double m_dDepth = 0.0;      // final depth
  double m_dClearance = 0.0;  // R plane minus clearance is the work surface
  double m_dDwell = 0.0;      // seconds at the bottom
  int m_nOptions = 0;         // CLDRILL_ bits
  int m_nPecks = 0;           // feed steps of a pecking cycle

  CClDrillRecord() = default;
  CClDrillRecord(double retract, double rPlane, double depth, double clearance, double dwell, int options, int pecks)
      : CClCycleRecord<T, TYPE>(kValues),
        m_dRetractZ(retract),
        m_dRPlane(rPlane),
        m_dDepth(depth),
        m_dClearance(clearance),
        m_dDwell(dwell),
        m_nOptions(options),
        m_nPecks(pecks) {}

  static const ClRecordShape& GetShape();
  int PostSetVariables(IClPostContext& pp) override;
  void PostProcess(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;

 protected:
  // The keyword of the listing line, the macro and the element.
  virtual const char* CycleKeyword() const { return GetClKeyword(TYPE); }
  const char* XmlName() const override { return CycleKeyword(); }
  // The intermediate peck levels (only DRILL has them).
  virtual const CArray<double>* PeckLevels() const { return nullptr; }
};

class CCL_Drill : public CClDrillRecord<CCL_Drill, CLT_Drill> {
  DECLARE_SERIAL(CCL_Drill)
 public:
  CArray<double> m_aPeckDepths;  // intermediate peck levels, in machining order

  CCL_Drill() = default;
  CCL_Drill(double retract, double rPlane, double depth, double clearance, double dwell, int options, int pecks,
            const CArray<double>* depths);

  int GetPostVariant(IClPostContext& pp) override;
  void PostProcess(IClPostContext& pp) override;

 protected:
  const char* CycleKeyword() const override { return g_DrillKeyword; }
  const CArray<double>* PeckLevels() const override { return &m_aPeckDepths; }
  void SerializeExtra(CArchive& ar) override;
  void WriteXmlExtra(XML* doc, XMLElement* element) override;
  BOOL ReadXmlExtra(XML* doc, XMLElement* element) override;
};

class CCL_Ream : public CClDrillRecord<CCL_Ream, CLT_Ream> {
  DECLARE_SERIAL(CCL_Ream)
 public:
  using CClDrillRecord::CClDrillRecord;
  CCL_Ream() = default;
  int GetPostVariant(IClPostContext&) override { return 6; }
};

class CCL_Bore : public CClDrillRecord<CCL_Bore, CLT_Bore> {
  DECLARE_SERIAL(CCL_Bore)
 public:
  using CClDrillRecord::CClDrillRecord;
  CCL_Bore() = default;
  int GetPostVariant(IClPostContext&) override { return 7; }
};

// Tapping; always the macro "TAP", whatever its cycle index.
class CCL_Tap : public CClDrillRecord<CCL_Tap, CLT_Tap> {
  DECLARE_SERIAL(CCL_Tap)
 public:
  using CClDrillRecord::CClDrillRecord;
  CCL_Tap() = default;
  int GetPostVariant(IClPostContext& pp) override;
};

// Peck milling on or off; the switch is the base word m_wExtra, which the
// records read from XML after it take over too.
class CCL_Peckmill : public CClRecord<CCL_Peckmill, CLT_Peckmill> {
  DECLARE_SERIAL(CCL_Peckmill)
 public:
  double m_dMaxPeck = 0.0;
  double m_dBackoff = 0.0;

  CCL_Peckmill() = default;

  static const ClRecordShape& GetShape();
  void Serialize(CArchive& ar) override;
  BOOL WriteXml(XML* doc, XMLElement* parent) override;
  int PostSetVariables(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;

 protected:
  void AfterXmlRead(CXmlVariableSet& vars, const CString& elementName) override;
};
