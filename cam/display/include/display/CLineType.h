// CLineType: a dash pattern that a pen of the drawing layer may carry.
// Elements are lengths in world units, positive for a dash and negative for
// a gap; the pattern keeps for each element the length up to and including
// it (negative for a gap). A pattern without a gap is drawn solid.
#pragma once

#include <vector>

#include "core/CObject.h"
#include "core/CString.h"

class CStdioFile;
class XML;
struct XMLElement;

class CLineType : public CObject {
  DECLARE_SERIAL(CLineType)

 public:
  enum : int {
    LT_IN_USE = 0x1,     // in-use mark of the CAD program's copy of a selection
    LT_SET = 0x2 | 0x4,  // set by SetPattern; kept in the file
    LT_SOLID = 0x8,      // no gap: draw solid
  };

  CLineType();
  ~CLineType() override = default;
  // Name, pattern name, flags, count, period and positions.
  CLineType(const CLineType& other);

  void SetPattern(int nCount, const double* lengths);
  void SetName(const CString& name) { m_strName = name; }
  void SetPatternName(const CString& name) { m_strPatternName = name; }

  const CString& GetName() const { return m_strName; }
  const CString& GetPatternName() const { return m_strPatternName; }
  int GetFlags() const { return m_nFlags; }
  bool IsSolid() const { return (m_nFlags & LT_SOLID) != 0; }
  int IsInUse() const { return (m_nFlags & LT_IN_USE) != 0; }
  void SetInUse(int on) { m_nFlags = on ? (m_nFlags | LT_IN_USE) : (m_nFlags & ~LT_IN_USE); }
  int GetCount() const { return m_nCount; }
  double GetPeriod() const { return m_dPeriod; }
  // Cumulative end of element i (negative for a gap).
  double GetPosition(int i) const { return m_positions[static_cast<size_t>(i)]; }
  // 0 for a solid line type, else the element count; with bFill the signed
  // element lengths are written to lengths.
  int GetPattern(BOOL bFill, double* lengths) const;
  // Underscores for each dash, blanks for each gap, one per world unit of
  // the element (rounded up from .49, at least one): the pattern as the
  // drawing script and XML forms carry it.
  CString GetPatternImage() const;
  // The listing: "Linetype <name> ( <pattern name> )", then the signed
  // element lengths on one line, indent + 2 blanks in.
  CString GetListing(int indent) const;
  void WriteListing(CStdioFile& file, int indent) const;
  // "NAME", "DESCRIBE" (the pattern name) and "IMAGE" on the element.
  void ExportXML(XML* doc, XMLElement* element) const;

  // A 32-bit 0, name, pattern name, flags, count, period, then the positions
  // as a counted array of doubles. A record whose count, period or positions
  // do not agree throws CArchiveException(badIndex) and leaves the line type
  // as it was.
  void Serialize(CArchive& ar) override;

 private:
  // The signed element lengths.
  std::vector<double> GetElements() const;

  CString m_strName;
  CString m_strPatternName;
  int m_nFlags = 12;
  int m_nCount = 0;
  double m_dPeriod = 0.0;
  std::vector<double> m_positions;
};

// Registers the archive classes of the drawing layer; programs call it once
// at start-up.
void RegisterDisplayClasses();
