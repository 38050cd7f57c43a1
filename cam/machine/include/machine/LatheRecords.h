// The lathe's tailstock and chuck as the document keeps them: each shown in
// the graphics view as an outline taken from a drawing, and both stored
// with the program in one form: a version word (written 1), the state, the
// Z position, the drawing name, then the outline; an odd version with an
// empty drawing name carries no outline, version 0 always one.
#pragma once

#include "core/CObject.h"
#include "core/CString.h"
#include "model/Tailstock.h"
#include "toolpath/Geometry.h"

class CArchive;

// Where a tailstock drawing's outline comes from: the drawing file of the
// name turned into spans. Installed by the program; without one no drawing
// loads (the name is kept, the outline stays empty).
class ITailstockDrawingLoader {
 public:
  // TRUE when the outline received at least one span.
  virtual BOOL LoadTailstockDrawing(const CString& name, CGeometry& outline) = 0;

 protected:
  ~ITailstockDrawingLoader() = default;
};

// The replaced loader; nullptr removes it.
ITailstockDrawingLoader* SetTailstockDrawingLoader(ITailstockDrawingLoader* loader);

class CTailstock : public CObject, public ITailstock {
  DECLARE_SERIAL(CTailstock)

 public:
  static constexpr double kRetractedZ = 10000.0;

  int m_nAdvanced = 0;  // the outline is drawn only while advanced
  double m_dZPosition = kRetractedZ;
  CString m_strDrawingName;  // empty: no drawing
  CGeometry m_Outline;       // relative to (Z position, 0, 0)

  CTailstock();
  CTailstock(const CTailstock&) = delete;
  CTailstock& operator=(const CTailstock&) = delete;

  // Retracted at Z 10000; drawing and outline kept.
  void Reset();
  // Retracted, and no drawing or outline.
  void Clear();
  CString GetDrawingName() const { return m_strDrawingName; }
  // Clears the record; a given name is kept as the drawing name and loaded
  // (the outline then takes the name). A failed load keeps the name.
  void SetDrawing(const char* name);
  BOOL LoadDrawing();

  void SetTailstockState(int advanced, double z) override;
  void Draw(CMachineTool& machine, C3dView* view, BOOL bErase) const override;
  // A damaged record throws the archive exception and leaves this one as
  // it was.
  void Serialize(CArchive& ar) override;
};

class CChuck : public CObject {
  DECLARE_SERIAL(CChuck)

 public:
  int m_nState = 0;
  double m_dZPosition = 0.0;
  CString m_strDrawingName;
  CGeometry m_Outline;

  CChuck();
  CChuck(const CChuck&) = delete;
  CChuck& operator=(const CChuck&) = delete;

  // Removes the outline's spans, nothing else.
  void Clear();
  CString GetDrawingName() const { return m_strDrawingName; }
  // On a lathe, whenever the outline has spans.
  void Draw(CMachineTool& machine, C3dView* view, BOOL bErase) const;
  void Serialize(CArchive& ar) override;
};

void RegisterLatheRecordClasses();
