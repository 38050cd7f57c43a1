// The shape that the machine-neutral NC operations share: a row of
// NcOperations.def gives a class its type code and name, a field table gives
// its archive layout, and CNcOperation supplies the rest of the common
// behaviour (name, "name parameters" description, listing line, Clone,
// CreateExecutable as a clone, archive from the field table read whole
// before it is taken).
//
// How a new operation class is added:
//   1. Add its row to NcOperations.def (class, NCT_ type, name id, name).
//   2. Declare it in its family's header:
//        class CNC_Coolant : public CNcOperation<CNC_Coolant> {
//          DECLARE_SERIAL(CNC_Coolant)
//         public:
//          int32_t nState = 0;
//          CNC_Coolant() = default;
//          static std::span<const NcField> Fields();
//          void GetOpParameters(CString& text) override;
//          int Edit(CNcDocument*, int&, int&, BOOL) override;
//          void Execute(CNcDocument* pDoc) override;
//        };
//      and in its source IMPLEMENT_SERIAL(CNC_Coolant, CNC_Data, 1) and
//      Fields(): the archive fields in archive order, made with FieldOf,
//      FieldElem, FieldPair16, FieldArcDir and FieldZero (FieldTable.h).
//      Override only what differs from the common behaviour (a description
//      of another form, a listing of its own, an archive that depends on the
//      file version).
//   3. Its Execute starts with BeginExecute (the shared prologue) and then
//      drives pMcn; its Edit fills the fields of its dialog (NcEditor.h),
//      runs them through RunNcDialog and takes them back as its dialog's
//      result says.
//   4. RegisterNcOpsClasses registers every row; nothing else to list.
// A class that extends another operation class names it as the second
// argument (CNcOperation<CNC_GotoExpr, CNC_Goto>); the common members above
// then stand in front of the base class's own, so it restates the ones of
// the base class that it keeps (a description of another form, a listing).
#pragma once

#include <cstdint>
#include <new>
#include <span>

#include "core/CString.h"
#include "core/Types.h"
#include "model/FieldTable.h"
#include "model/NcData.h"

class CArchive;

// Message ids of the operations.
enum : UINT {
  IDS_OP_ACLW = 33408,                // "Aclw"
  IDS_OP_CLW = 33412,                 // "Clw"
  IDS_OP_FEED_ZERO = 33658,           // "%1 : The programmed feedrate is zero. ..."
  IDS_OP_ARC_POINTS_EQUAL = 33700,    // "Arc To : The arc start and end points are coincident ..."
  IDS_OP_ARC_RADIUS_SMALL = 33701,    // "Arc To : The specified radius is too small"
  IDS_OP_EXPRESSION_FAILED = 33740,   // "The cycle limits contain a reference to an unknown variable ..."
  IDS_OP_INDEX_AXIS = 33762,          // "Nie określono osi A, B lub C"
  IDS_OP_INDEX_COORDINATES = 33763,   // "Współrzędne muszą być bezwzględne lub przyrostowe"
  IDS_OP_INDEX_DIRECTION = 33764,     // "Kierunek poruszania się osi musi być ..."
};

// ---------------------------------------------------------------------------
// Rows

// The type code and name id of an operation class, from its row.
template <class T>
struct NcOpRow;

#define NC_OPERATION(cls, type, nameId, nameText) \
  class cls;                                      \
  template <>                                     \
  struct NcOpRow<cls> {                           \
    static constexpr int kType = NCT_##type;      \
    static constexpr UINT kNameId = (nameId);     \
  };
#include "ncops/NcOperations.def"
#undef NC_OPERATION

// ---------------------------------------------------------------------------
// Field tables

// One archived field of an operation class (FieldTable.h).
using NcField = FieldRow<CNC_Data>;

// Whether the archive writes; for the templates here, which see CArchive
// only declared.
bool NcArchiveIsStoring(const CArchive& ar);

// ---------------------------------------------------------------------------
// Records of the older program format

// One operation record of the older format: its kind (the record's
// parameter count), the flag words (the parameters' kinds: 0 a number, a
// negative kind a text, a positive one a word of the old vocabulary), its
// block of values and its name area (8-character slots, slot i at byte
// 8i). Floats and 16-bit words count from the start of the same block
// (words 2n and 2n + 1 are the two halves of float n, low half first).
// Reads past the end of the block or of the flag words give 0.
struct CNcLegacyRecord {
  int nKind = 0;
  const WORD* pWords = nullptr;
  int nWords = 0;
  const char* pText = nullptr;  // the name area, or the text of a remark
  const int16_t* pFlags = nullptr;
  int nFlags = 0;

  WORD Word(int index) const;
  float Float(int index) const;
  int16_t Flag(int index) const;
  // Whether the parameter holds a word (a non-zero kind).
  bool HoldsWord(int index) const { return Flag(index) != 0; }
};

// ---------------------------------------------------------------------------
// The common operation

// The operation name of a string-table id.
CString LoadNcOperationName(UINT id);
// "name parameters", the description most operations show.
CString NcNameAndParameters(CNC_Data& op);
// Hands the document's current work offset to the machine tool when the
// document holds at least one work group.
void ApplyNcWorkOffset(CNcDocument* pDoc, CMachineTool* pMcn);

template <class T, class BASE = CNC_Data>
class CNcOperation : public BASE {
 public:
  using BASE::BASE;
  CNcOperation() = default;
  CNcOperation(const CNcOperation&) = default;
  CNcOperation& operator=(const CNcOperation&) = default;

  int GetType() const override { return NcOpRow<T>::kType; }
  void GetOpName(CString& name) override { name = LoadNcOperationName(NcOpRow<T>::kNameId); }
  void GetOpDescription(CString& text) override { text = NcNameAndParameters(*this); }
  void WriteListing(CStdioFile& file, int indent, BOOL /*bLayout*/) override { this->WriteStandardListing(file, indent); }
  CNC_Data* CreateExecutable(CNcDocument* /*pDoc*/, int& more) override { return this->CreateCloneExecutable(more); }
  // A copy, or null when memory runs out.
  CNC_Data* Clone() override {
    try {
      return new T(static_cast<const T&>(*this));
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
  }
  // The fields of T::Fields(); a read takes nothing unless all of it came.
  void Serialize(CArchive& ar) override {
    if (NcArchiveIsStoring(ar)) {
      SerializeFieldTable(ar, *this, T::Fields());
      return;
    }
    T loaded(static_cast<const T&>(*this));
    SerializeFieldTable(ar, loaded, T::Fields());
    static_cast<T&>(*this) = loaded;
  }
};

// Registers the operation classes of the rows and the messages of the
// operations, and the machine tool's tool library that the operations
// drive; the program calls it once at start-up.
void RegisterNcOpsClasses();
void RegisterNcOpsMessages();
