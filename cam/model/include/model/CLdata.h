// CL (cutter location) records: the base CCLdata, the record kinds, the
// keyword registry, the program-wide values that the records share and the
// field tables that let a record class be little more than its fields, its
// formats and its differences.
//
// The record kinds are the rows of ClRecords.def (type, name, family,
// keywords, flags); the enum, the keyword registry, the names and the
// factory expand from them.
//
// How a record family adds its classes:
//   1. Its rows are already in ClRecords.def. Declare each class in the
//      family's header as
//        class CCL_Clearp : public CClRecord<CCL_Clearp, CLT_Clearp> {
//          DECLARE_SERIAL(CCL_Clearp)
//         public:
//          double m_dValue = 0.0;
//          CCL_Clearp() = default;                       // registers keywords
//          explicit CCL_Clearp(double v) : CClRecord(kValues), m_dValue(v) {}
//          static const ClRecordShape& GetShape();
//          ... its own ListLine, PostSetVariables and differences ...
//        };
//      and in the source IMPLEMENT_SERIAL(CCL_Clearp, CCLdata, 1) plus
//      GetShape(): the archive fields in archive order (rows of
//      FieldTable.h) and the XML variables in XML order (ClXml helpers
//      below). Archive form, XML writing and reading, equality and the
//      standard PostProcess are then generic; override only what differs.
//   2. Define the family's registration in its source by expanding the rows
//      of its family:
//        #define CL_FAMILY_MODAL(name) RUNTIME_CLASS(CCL_##name),
//        #include "model/ClFamilySelect.h"
//        void RegisterClModalClasses() { CRuntimeClass::Register({CL_FAMILY_CLASSES}); }
//      declare it below and call it from RegisterClRecordClasses.
#pragma once

#include <span>

#include "core/CObject.h"
#include "core/Collections.h"
#include "core/CString.h"
#include "core/Types.h"
#include "model/FieldTable.h"

class C3dArc;
class C3dLine;
class C3dPoint;
class C3dRect;
class CDumpContext;
class CXmlExchange;
class CXmlVariableSet;
class IClPostContext;
class XML;
struct XMLElement;

// Record type numbers.
enum ClRecordType : int {
#define CL_RECORD(type, name, family, keywords, flags) CLT_##name = (type),
#include "model/ClRecords.def"
#undef CL_RECORD
};

// Row flags.
enum : unsigned {
  CLF_GEOMETRY = 0x1,  // drawn part geometry rather than tool motion
};

// Largest record type number.
constexpr int kClMaxType = 97;

// One row of the record table.
struct ClRecordRow {
  int type = 0;           // 0: no record has this number
  const char* className;  // "CCL_Goto"
  const char* family;     // "MOTION"
  const char* const* keywords;
  int keywordCount = 0;
  unsigned flags = 0;
};

// The row of a type; a row of type 0 for a number no record uses.
const ClRecordRow& GetClRecordRow(int type);
// The rows of all record kinds, in type order.
std::span<const ClRecordRow> GetClRecordRows();
// The record's first keyword ("" for a type without keywords).
const char* GetClKeyword(int type);

class CCLdata;
using CCLdataList = CTypedPtrList<CObList, CCLdata*>;
// Deletes every record of the list and empties it.
void DeleteClList(CCLdataList& list);

// ---------------------------------------------------------------------------
// Field tables

// One stored field of a record class (FieldTable.h).
using ClField = FieldRow<CCLdata>;

// One XML variable of a record: its name and where its value comes from.
//   Value:  an Int, Double or Text field, whole (missing on reading: -1,
//           0.0, "<Unknown>").
//   Coord:  one coordinate (axis 0 x, 1 y, 2 z) of a Point field, of a Line
//           field's point (part 0 start, 1 end), of an Arc field's point
//           (part 0 start, 1 centre, 2 end) or of a Rect field's corner
//           (part 0 low, 1 high); written as a real, missing reads 0.0.
//           An arc's radius follows its centre and start after reading.
//   ArcDir: the direction of an Arc field (missing reads -1).
//   Level:  the record's m_wLevel (missing reads 0).
//   Note:   a text made from the record when writing (a name for a code);
//           not read back.
struct ClXml {
  enum Kind : unsigned char { Value, Coord, ArcDir, Level, Note };
  using NoteFn = CString (*)(const CCLdata&);
  const char* name = nullptr;
  Kind kind = Value;
  ClField field;
  int part = 0;
  int axis = 0;
  NoteFn note = nullptr;

  static ClXml V(const char* name, ClField f) { return {name, Value, f, 0, 0, nullptr}; }
  static ClXml C(const char* name, ClField f, int part, int axis) { return {name, Coord, f, part, axis, nullptr}; }
  static ClXml Dir(const char* name, ClField f) { return {name, ArcDir, f, 0, 0, nullptr}; }
  static ClXml Lvl(const char* name = "LEVEL") { return {name, Level, ClField(), 0, 0, nullptr}; }
  static ClXml N(const char* name, NoteFn fn) { return {name, Note, ClField(), 0, 0, fn}; }
};

// The three coordinates of a point field, or of one point (part) of a line,
// arc or rectangle field, as three XML variables.
#define CL_XML_XYZ(field, part, nameX, nameY, nameZ) \
  ClXml::C(nameX, field, part, 0), ClXml::C(nameY, field, part, 1), ClXml::C(nameZ, field, part, 2)

// The archive fields (in archive order, after the base words) and the XML
// variables (in XML order) of a record class.
struct ClRecordShape {
  std::span<const ClField> archive;
  std::span<const ClXml> xml;
};

extern int g_LastPostRecordType;  // type of the last record that set variables

// ---------------------------------------------------------------------------
// The base record

class CCLdata : public CObject {
  DECLARE_SERIAL(CCLdata)

 public:
  using FieldTableBase = CCLdata;

  // One row of the keyword registry.
  struct stRECORDTYPE {
    CString keyword;
    int type = 0;
  };

  WORD m_wLevel;
  WORD m_wRapidMark;
  WORD m_wActive;
  WORD m_wExtra;
  WORD m_wReserved;

  CCLdata();
  ~CCLdata() override = default;

  // The fourteen operations, in this order.
  void Serialize(CArchive& ar) override;
  virtual void AssertValid() const {}
  virtual void Dump(CDumpContext& /*dc*/) const {}
  virtual int GetType() const { return 0; }
  virtual BOOL WriteXml(XML* doc, XMLElement* parent);
  virtual BOOL ReadXml(XML* doc, XMLElement* element, CCLdataList& list, CXmlExchange& exchange);
  virtual int PostSetVariables(IClPostContext& pp);
  virtual void PostSetDirection(IClPostContext& pp);
  virtual void PostProcess(IClPostContext& pp);
  virtual void ListLine(IClPostContext& pp);
  // The listing line, made only while the listing is on.
  void ListWhenOn(IClPostContext& pp);
  virtual bool IsGeometry() const { return false; }
  virtual int GetPostVariant(IClPostContext& pp);

  // The class's field tables (empty for the base).
  virtual const ClRecordShape& Shape() const;

  // The record's first keyword; "" for the base.
  const char* GetKeyword() const { return GetClKeyword(GetType()); }
  // Same class, same base words (the rapid mark aside) and same fields.
  bool IsSameRecord(const CCLdata& other) const;

  // Helpers of PostSetVariables.
  static void BeginPostVariables(IClPostContext& pp);
  static void FinishPostVariables(IClPostContext& pp);
  // The standard PostSetVariables: BeginPostVariables, the record's own
  // assignments, FinishPostVariables, g_LastPostRecordType; the type.
  template <class Assign>
  static int PostVariables(IClPostContext& pp, int type, Assign assign) {
    BeginPostVariables(pp);
    assign();
    FinishPostVariables(pp);
    g_LastPostRecordType = type;
    return type;
  }
  // The value as the listing prints it: kinds 1 and 4 unchanged, 5 times
  // g_ListSpeedFactor, every other kind times g_ListLengthFactor.
  static double ToListingUnits(double value, int kind);
  // The same conversion with a program's own listing factors.
  static double ToListingUnits(double value, int kind, double lengthFactor, double speedFactor);
  // A length as the listing prints it (kind 0).
  static double ListLength(double value) { return ToListingUnits(value, 0); }
  // Widens the Z range of an extents rectangle by the point's Z.
  static void ExtendZRange(C3dRect& rect, const C3dPoint& point);

 protected:
  // The generic forms over Shape(), for the classes' overrides.
  void SerializeFields(CArchive& ar);
  // The element made (null when it could not be) goes to *made when given,
  // for records that add child elements after their variables.
  BOOL WriteXmlFields(XML* doc, XMLElement* parent, const char* elementName, XMLElement** made = nullptr);
  // Reads the XML variables of Shape() into a new record of this class,
  // calls the new record's AfterXmlRead, and appends it to the list.
  // 0 (nothing appended) when memory runs out.
  BOOL ReadXmlFields(XML* doc, XMLElement* element, CCLdataList& list);
  // Called on the new record after the generic read; the name is the
  // element's as it stands in the file.
  virtual void AfterXmlRead(CXmlVariableSet& vars, const CString& elementName) {}
  // The standard PostProcess: when active, ListLine, PostSetVariables and
  // the macro.
  void PostStandard(IClPostContext& pp, const char* macro);
  // Writes "%10s : " keyword followed by the text, under the listing gate.
  static void WriteListing(IClPostContext& pp, const char* keyword, const CString& rest);
};

// Tag of the value constructors, which register no keyword.
struct ClValuesTag {};
inline constexpr ClValuesTag kValues{};

// The common shape of a record class: its type, archive form, XML form and
// standard PostProcess from its field tables.
template <class T, int TYPE>
class CClRecord : public CCLdata {
 public:
  static constexpr int kType = TYPE;

  CClRecord();
  explicit CClRecord(ClValuesTag) {}

  int GetType() const override { return TYPE; }
  const ClRecordShape& Shape() const override { return T::GetShape(); }
  void Serialize(CArchive& ar) override { SerializeFields(ar); }
  BOOL WriteXml(XML* doc, XMLElement* parent) override { return WriteXmlFields(doc, parent, GetClKeyword(TYPE)); }
  BOOL ReadXml(XML* doc, XMLElement* element, CCLdataList& list, CXmlExchange&) override {
    return ReadXmlFields(doc, element, list);
  }
  void PostProcess(IClPostContext& pp) override { PostStandard(pp, GetClKeyword(TYPE)); }
  bool IsGeometry() const override { return (GetClRecordRow(TYPE).flags & CLF_GEOMETRY) != 0; }
};

// ---------------------------------------------------------------------------
// Keyword registry

extern CArray<CCLdata::stRECORDTYPE> g_ClKeywordTable;

// Adds (keyword, type) unless the keyword is registered already.
void RegisterClKeyword(const char* keyword, int type);
// The type of the keyword, ignoring case; 0 when it is not registered.
int LookupClKeyword(const char* keyword);
// Registers the keywords of one type (a default constructor does this).
void RegisterClKeywordsOfType(int type);
// Registers every keyword of the table, in type order. The program does this
// at start-up so that reading XML never depends on which records were made
// before.
void RegisterAllClKeywords();
// Empties the registry (tests).
void ResetClKeywordTable();

// A new record of that type by its default constructor, or null when the
// type has no class registered with the framework.
CCLdata* CreateClRecord(int type);

// Registers the record classes with the framework and all keywords.
void RegisterClRecordClasses();
void RegisterClMotionClasses();
void RegisterClModalClasses();
void RegisterClToolClasses();
void RegisterClProgramClasses();
void RegisterClSetupClasses();
void RegisterClImageClasses();
void RegisterClCycleClasses();
void RegisterClMillCycleClasses();
void RegisterClTurnCycleClasses();

template <class T, int TYPE>
CClRecord<T, TYPE>::CClRecord() {
  RegisterClKeywordsOfType(TYPE);
}

// ---------------------------------------------------------------------------
// Program-wide values the records share

extern int g_PendingRapid;         // set by an XML "RAPID" element
extern int g_RecordExtra;          // set by the PECKMILL XML reader
extern int g_PostTurret;           // turret whose saved set is current
extern int g_PostNextTurret;       // turret to return to after GOHOME
extern double g_ListLengthFactor;  // lengths in listing lines
extern double g_ListSpeedFactor;   // surface speeds in listing lines

// Run flags of the machine tool that the records read.
extern int g_RecordLevel;      // level of new records: 1 inside a cycle's expansion
extern int g_OpNumberRecords;  // non-zero: operation-number records are on

// Makes the temporary operation-number record that PostOperationNumber posts
// (installed by the family that builds that record).
using ClOperationNumberFactory = CCLdata* (*)(int nOperation, int nExpansion);
void SetClOperationNumberFactory(ClOperationNumberFactory factory);

// Posts an operation-number record ahead of a motion record when
// operation-number records are on.
void PostOperationNumber(IClPostContext& pp);

// The turret names of listing lines and XML: "NONE", "REAR", "FRONT" for
// turrets 0-2, the number itself for any other.
CString ClTurretName(int turret);
