// Tool picture CL records: the picture of each defined tool for the 3-D
// simulator, as a header with the tool's names (IMAGENAME), its mounting on
// the turret (IMAGETURRET), the box of the picture (IMAGEXTENT), the
// picture's text lines (IMAGEDATA) and a closing record (IMAGEND).
#pragma once

#include "model/CLdata.h"
#include "quadrel/C3dRect.h"

class CCL_ImageName : public CClRecord<CCL_ImageName, CLT_ImageName> {
  DECLARE_SERIAL(CCL_ImageName)
 public:
  CString m_strName;
  CString m_strDrawing;
  int m_nToolIndex = 0;
  int m_nDrawingLength = 0;

  CCL_ImageName() = default;
  CCL_ImageName(const CString& name, const CString& drawing, int toolIndex, int drawingLength)
      : CClRecord(kValues),
        m_strName(name),
        m_strDrawing(drawing),
        m_nToolIndex(toolIndex),
        m_nDrawingLength(drawingLength) {}

  static const ClRecordShape& GetShape();
  int PostSetVariables(IClPostContext& pp) override;
  void PostProcess(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;
};

// One line of the picture: line 0 is the tip, line 1 the holder.
class CCL_ImageData : public CClRecord<CCL_ImageData, CLT_ImageData> {
  DECLARE_SERIAL(CCL_ImageData)
 public:
  CString m_strText;
  int m_nId = 0;

  CCL_ImageData() = default;
  CCL_ImageData(const CString& text, int id) : CClRecord(kValues), m_strText(text), m_nId(id) {}

  static const ClRecordShape& GetShape();
  int PostSetVariables(IClPostContext& pp) override;
  void PostProcess(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;

  // Number of comma-separated fields of the text: each comma ends one, and
  // a non-empty rest after the last comma is one more.
  static int CountFields(const CString& text);
};

class CCL_ImageTurret : public CClRecord<CCL_ImageTurret, CLT_ImageTurret> {
  DECLARE_SERIAL(CCL_ImageTurret)
 public:
  int m_nApproach = 0;
  int m_nTurret = 0;
  int m_nStation = 0;
  double m_dOffsetX = 0.0;
  double m_dOffsetY = 0.0;
  double m_dOffsetZ = 0.0;

  CCL_ImageTurret() = default;
  CCL_ImageTurret(double offsetX, double offsetY, double offsetZ, int station, int turret, int approach)
      : CClRecord(kValues),
        m_nApproach(approach),
        m_nTurret(turret),
        m_nStation(station),
        m_dOffsetX(offsetX),
        m_dOffsetY(offsetY),
        m_dOffsetZ(offsetZ) {}

  static const ClRecordShape& GetShape();
  int PostSetVariables(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;
};

class CCL_ImageExtent : public CClRecord<CCL_ImageExtent, CLT_ImageExtent> {
  DECLARE_SERIAL(CCL_ImageExtent)
 public:
  C3dRect m_rcExtent;

  CCL_ImageExtent() = default;

  static const ClRecordShape& GetShape();
  int PostSetVariables(IClPostContext& pp) override;
  void PostProcess(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;

 protected:
  void AfterXmlRead(CXmlVariableSet& vars, const CString& elementName) override;
};

class CCL_ImageEnd : public CClRecord<CCL_ImageEnd, CLT_ImageEnd> {
  DECLARE_SERIAL(CCL_ImageEnd)
 public:
  CString m_strText;

  CCL_ImageEnd() = default;

  static const ClRecordShape& GetShape();
  int PostSetVariables(IClPostContext& pp) override;
  void PostProcess(IClPostContext& pp) override;
  void ListLine(IClPostContext& pp) override;

 protected:
  void AfterXmlRead(CXmlVariableSet& vars, const CString& elementName) override;
};
