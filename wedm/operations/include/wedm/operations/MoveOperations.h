// The wire-EDM operations that move the wire or set the machine up
// without cutting a contour: a straight move of both guides (Goto), the
// home move (Gohome), a work-offset register (Origin) and the guide heights
// (Guides). Each Edit fills the fields of its dialog and runs it through
// the edit host.
#pragma once

#include <cstdint>

#include "model/NcEditor.h"
#include "quadrel/C3dPoint.h"
#include "wedm/operations/NcData.h"

namespace wedm {

// ---- Dialog fields ------------------------------------------------------------------

struct CGotoDlgFields : CNcDialogFields {
  static constexpr UINT kDialogId = 190;
  CGotoDlgFields() : CNcDialogFields(kDialogId) {}
  double x = 0.0, y = 0.0, u = 0.0, v = 0.0;
  bool rapid = false;     // "Rapid - without wire"
  bool absolute = true;   // "Absolute"
};

// No fields: it tells where the home move goes.
struct CGohomeDlgFields : CNcDialogFields {
  static constexpr UINT kDialogId = 183;
  CGohomeDlgFields() : CNcDialogFields(kDialogId) {}
};

struct COriginDlgFields : CNcDialogFields {
  static constexpr UINT kDialogId = 199;
  COriginDlgFields() : CNcDialogFields(kDialogId) {}
  double x = 0.0, y = 0.0, u = 0.0, v = 0.0;
  int reg = 53;  // "Work offset register", 50..59
};

struct CGuidesDlgFields : CNcDialogFields {
  static constexpr UINT kDialogId = 271;
  CGuidesDlgFields() : CNcDialogFields(kDialogId) {}
  double thickness = 0.0, xyGuide = 0.0, uvGuide = 0.0;
};

// ---- Operations ---------------------------------------------------------------------

// A straight move of the XY guide to an XY point and the UV guide to a UV
// point (U and V in its x and y), at feed or in rapid, absolute or
// incremental. Absolute targets go through the repeat copy's placement and
// then the repeat's shape; incremental ones are distances and go through
// neither.
class CNC_Goto : public CNC_Data {
  DECLARE_SERIAL(CNC_Goto)

 public:
  // Two positions closer than this are the same.
  static constexpr double kSamePosition = 1e-5;

  C3dPoint m_xy, m_uv;
  int32_t m_nRapid = 0;
  int32_t m_nIncremental = 0;

  CNC_Goto() = default;
  // Both points at p, absolute.
  CNC_Goto(const C3dPoint& p, int rapid);
  CNC_Goto(const CNC_Goto&) = default;

  void Serialize(CArchive& ar) override;
  int GetType() const override { return WOP_Goto; }
  int Edit(IWireProgramDocument* doc, int& pickMode, int& promptId, bool isNew) override;
  void Execute(IWireDisplay* view) override;
  void GetOpName(CString& text) override;
  void GetOpParameters(CString& text) override;
  void GetOpDescription(CString& text) override;
  CNC_Data* Clone(IWireProgramDocument* doc) override;
};

class CNC_Gohome : public CNC_Data {
  DECLARE_SERIAL(CNC_Gohome)

 public:
  CNC_Gohome() = default;
  CNC_Gohome(const CNC_Gohome&) = default;

  void Serialize(CArchive& ar) override;
  int GetType() const override { return WOP_Gohome; }
  // Without a window the headless host cancels: 2, nothing shown.
  int Edit(IWireProgramDocument* doc, int& pickMode, int& promptId, bool isNew) override;
  void Execute(IWireDisplay* view) override;
  void GetOpName(CString& text) override;
  void GetOpParameters(CString& text) override { text.Empty(); }
  void GetOpDescription(CString& text) override { GetOpName(text); }
  CNC_Data* Clone(IWireProgramDocument* doc) override;
};

// Selects a work-offset register with its point; the machine records it
// only when the register changes.
class CNC_Origin : public CNC_Data {
  DECLARE_SERIAL(CNC_Origin)

 public:
  C3dPoint m_point;
  int32_t m_nRegister = 0;

  CNC_Origin() = default;
  CNC_Origin(const C3dPoint& p, int reg) : m_point(p), m_nRegister(reg) {}
  CNC_Origin(const CNC_Origin&) = default;

  void Serialize(CArchive& ar) override;
  int GetType() const override { return WOP_Origin; }
  int Edit(IWireProgramDocument* doc, int& pickMode, int& promptId, bool isNew) override;
  void Execute(IWireDisplay* view) override;
  void GetOpName(CString& text) override;
  void GetOpParameters(CString& text) override;
  void GetOpDescription(CString& text) override;
  CNC_Data* Clone(IWireProgramDocument* doc) override;
};

// The material thickness and the heights of the two wire guides.
class CNC_Guides : public CNC_Data {
  DECLARE_SERIAL(CNC_Guides)

 public:
  double m_dThickness = 0.0;
  double m_dXYGuide = 0.0;
  double m_dUVGuide = 0.0;

  CNC_Guides() = default;
  CNC_Guides(double thickness, double xyGuide, double uvGuide)
      : m_dThickness(thickness), m_dXYGuide(xyGuide), m_dUVGuide(uvGuide) {}
  CNC_Guides(const CNC_Guides&) = default;

  void Serialize(CArchive& ar) override;
  int GetType() const override { return WOP_Guides; }
  int Edit(IWireProgramDocument* doc, int& pickMode, int& promptId, bool isNew) override;
  void Execute(IWireDisplay* view) override;
  void GetOpName(CString& text) override;
  void GetOpParameters(CString& text) override;
  void GetOpDescription(CString& text) override { GetOpName(text); }
  CNC_Data* Clone(IWireProgramDocument* doc) override;
};

}  // namespace wedm
