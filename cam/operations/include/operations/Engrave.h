// The engraving operations: a text cut into the work surface with a
// milling tool, along a straight line, on an arc or along a named contour,
// in a stroke font or a TrueType face. The operation only checks the tool
// and planes, emits the engraving marker and hands its values to the text
// engraver (CTextCurve), which lays the text out and machines the glyphs.
//
// CNC_Engrave is the older record: it only carries data and is replaced by
// a CNC_EngraveEx after a document is loaded. CNC_EngraveEx holds an 8-bit
// text; CNC_EngraveExW a wide (UTF-16) text edited through the text program
// (CUnicodeDialogs). The run-time class records of all three name CObject
// as their base, so a kind-of test for CNC_Engrave holds only for a plain
// one.
#pragma once

#include <cstdint>

#include "core/CString.h"
#include "model/NcData.h"
#include "model/NcEditor.h"
#include "unicodex/UnicodeExchange.h"

struct CNcLegacyRecord;

enum : UINT {
  IDS_ENGRAVE_NAME = 34160,           // "Grawerowanie"
  IDS_ENGRAVE_CONTOUR = 33499,        // "Either "%1" does not exist, or it is not a valid Contour name"
  IDS_ENGRAVE_JUSTIFY = 33748,        // "The Text justification is not set. ..."
  IDS_ENGRAVE_NEEDS_UNICODE = 34482,  // "Unicode support is needed to edit this record ..."
};

// The engraving dialog "Grawerowanie". Pick codes: 0x10020 a contour
// ("Pick on screen"), 0x20010 a point ("Wybierz na ekranie").
struct CEngraveDlgFields : CNcDialogFields {
  static constexpr UINT kDialogId = 224;
  static constexpr int kPickContour = 0x10020;
  static constexpr int kPickPoint = 0x20010;
  CEngraveDlgFields() : CNcDialogFields(kDialogId) {}
  double x = 0, y = 0, arcDiameter = 0, startAngle = 0, feedPlane = 0, workSurface = 0, depth = 0, height = 0,
         angle = 0, width = 0;
  int lineSpacing = 120;
  CString text, font, contour;
  int italic = 0, mirror = 0, simpleFont = 0, insideOutline = 0, traverseAtFeedPlane = 1, areaClearEach = 0,
      vertical = 0;
  // 0 straight, 1 outside the arc, 2 inside the arc, 3 left of the
  // contour, 4 right of the contour.
  int placement = 0;
  int justify = 10;
  BYTE charSet = 0;
};

class CNC_Engrave : public CNC_Data {
  DECLARE_SERIAL(CNC_Engrave)

 public:
  int32_t m_bOnArc = 0;
  int32_t m_bItalic = 1;
  int32_t m_bMirror = 0;
  int32_t m_nJustify = 10;
  double m_dX = 0.0;
  double m_dY = 0.0;
  double m_dArcDiameter = 0.0;
  double m_dStartAngle = 0.0;
  double m_dFeedChangePlane = 0.0;
  double m_dWorkSurface = 0.0;
  double m_dDepth = 0.0;
  double m_dHeight = 5.0;
  double m_dAngle = 0.0;
  CString m_strText;
  CString m_strFont;

  CNC_Engrave() = default;
  CNC_Engrave(const CNC_Engrave&) = default;
  CNC_Engrave& operator=(const CNC_Engrave&) = default;
  CNC_Engrave(double feedPlane, double workSurface, double depth);

  // The old nine-position grid reduced to its column (10, 11, 12); other
  // values come back as they are.
  static int ReduceJustify(int justify);

  void Serialize(CArchive& ar) override;
  int Edit(CNcDocument* /*pDoc*/, int& /*pickRequest*/, int& /*promptId*/, BOOL /*bNew*/) override { return 0; }
  CNC_Data* CreateExecutable(CNcDocument* /*pDoc*/, int& /*more*/) override { return nullptr; }
  CNC_Data* Clone() override { return nullptr; }
};

class CNC_EngraveEx : public CNC_Engrave {
  DECLARE_SERIAL(CNC_EngraveEx)

 public:
  BYTE m_nCharSet = 0;
  double m_dWidth = 0.0;
  double m_dTolerance = 0.001;  // set by Execute, not stored
  int32_t m_bTrueType = 1;
  int32_t m_bOnContour = 0;
  int32_t m_bVertical = 0;
  int32_t m_bInsideOutline = 0;
  int32_t m_bAreaClearEach = 0;
  int32_t m_bTraverseAtFeedPlane = 1;
  int32_t m_nSide = 0;
  CString m_strContour;
  int32_t m_nLineSpacing = 120;

  // Flag word bits of the archive.
  enum : uint32_t { kLineSpacingFollows = 1u << 7 };

  // The saved engraving font applied.
  CNC_EngraveEx();
  CNC_EngraveEx(const CNC_EngraveEx&) = default;
  CNC_EngraveEx& operator=(const CNC_EngraveEx&) = default;
  CNC_EngraveEx(double feedPlane, double workSurface, double depth);
  // The conversion of an older record after loading (a stroke font).
  explicit CNC_EngraveEx(const CNC_Engrave& old);
  // From a record of the older program format (kind 20: a straight text).
  CNC_EngraveEx(const CNcLegacyRecord& record, double scale);

  int GetType() const override { return NCT_EngraveEx; }
  void Serialize(CArchive& ar) override;
  int Edit(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL bNew) override;
  void WriteListing(CStdioFile& /*file*/, int /*indent*/, BOOL /*bLayout*/) override {}
  CNC_Data* CreateExecutable(CNcDocument* pDoc, int& more) override;
  void Execute(CNcDocument* pDoc) override;
  void GetOpName(CString& name) override;
  void GetOpParameters(CString& text) override;
  void GetOpDescription(CString& text) override;
  CNC_Data* Clone() override;

  uint32_t PackFlags() const;
  // The engraving-font setting over the font fields.
  void ApplyEngraveFont();
  void SaveEngraveFont() const;

 protected:
  // The return from an on-screen pick (contour name or point).
  void TakePick(CNcDocument* pDoc);
  // The pick set-up after result 4.
  static void SetUpPick(CNcDocument* pDoc, int pickCode, int& pickRequest, int& promptId);
  // The shared run; wide: the wide text (null: the 8-bit one).
  void Run(CNcDocument* pDoc, bool wideForm, const char16_t* wideText);
};

class CNC_EngraveExW : public CNC_EngraveEx {
  DECLARE_SERIAL(CNC_EngraveExW)

 public:
  // The longest wide text the exchange record carries, in UTF-16 units.
  static constexpr int kMaxTextUnits = 1023;

  char16_t* m_pszText = nullptr;  // owned, zero-terminated; null when none

  CNC_EngraveExW() = default;
  CNC_EngraveExW(double feedPlane, double workSurface, double depth);
  CNC_EngraveExW(const CNC_EngraveExW& other);
  CNC_EngraveExW& operator=(const CNC_EngraveExW&) = delete;
  ~CNC_EngraveExW() override;

  int GetType() const override { return NCT_EngraveExW; }
  void Serialize(CArchive& ar) override;
  int Edit(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL bNew) override;
  void Execute(CNcDocument* pDoc) override;
  CNC_Data* Clone() override;

  void ClearText();
  // A heap copy of the text (null clears); false when it cannot be made.
  bool SetText(const char16_t* text);

  // The exchange record of the fields (zeroed first); owner is the
  // document's handle.
  void FillRecord(ENGRAVETEXTDATA& record, uint32_t owner) const;
  // The fields back from an accepted record.
  void TakeRecord(const ENGRAVETEXTDATA& record);
};

// Registers the engraving messages (once).
void RegisterEngraveMessages();
