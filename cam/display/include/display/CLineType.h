// CLineType: a dash pattern that a pen of the drawing layer may carry.
// Elements are lengths in world units, positive for a dash and negative for
// a gap; the pattern keeps for each element the length up to and including
// it (negative for a gap). A pattern without a gap is drawn solid.
#pragma once

#include <vector>

#include "core/CObject.h"
#include "core/CString.h"

class CLineType : public CObject {
  DECLARE_SERIAL(CLineType)

 public:
  enum : int {
    LT_SET = 0x2 | 0x4,  // set by SetPattern; kept in the file
    LT_SOLID = 0x8,      // no gap: draw solid
  };

  CLineType();
  ~CLineType() override = default;

  void SetPattern(int nCount, const double* lengths);
  void SetName(const CString& name) { m_strName = name; }
  void SetPatternName(const CString& name) { m_strPatternName = name; }

  const CString& GetName() const { return m_strName; }
  const CString& GetPatternName() const { return m_strPatternName; }
  int GetFlags() const { return m_nFlags; }
  bool IsSolid() const { return (m_nFlags & LT_SOLID) != 0; }
  int GetCount() const { return m_nCount; }
  double GetPeriod() const { return m_dPeriod; }
  // Cumulative end of element i (negative for a gap).
  double GetPosition(int i) const { return m_positions[static_cast<size_t>(i)]; }

  // A 32-bit 0, name, pattern name, flags, count, period, then the positions
  // as a counted array of doubles. A record whose count, period or positions
  // do not agree throws CArchiveException(badIndex) and leaves the line type
  // as it was.
  void Serialize(CArchive& ar) override;

 private:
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
