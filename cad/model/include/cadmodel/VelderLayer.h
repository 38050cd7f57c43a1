// CVelderLayer: a named layer of a drawing. It decides whether its entities
// are drawn on the screen and on paper and whether they can be picked,
// gives its colour to entities whose colour is by layer (-1), can carry a
// line width and a line type that become current with it, and can be made
// current automatically when the user starts drawing a kind of entity.
//
// Archive record: version (int32, 5 when written, any value accepted),
// name, flags (int32), colour (int32), drawing kind (int32), line type
// (int32), line width (float32).
#pragma once

#include <cstdint>

#include "core/CObject.h"
#include "core/CString.h"
#include "core/Types.h"

class CScriptio;
class CStdioFile;
class XML;
struct XMLElement;

namespace velder {

// Layer flags.
enum LayerFlag : int {
  kLayerVisible = 0x01,
  kLayerUseWidth = 0x02,     // the width becomes current with the layer
  kLayerUseLineType = 0x04,  // the line type becomes current with the layer
  kLayerPrintable = 0x08,
  kLayerInUse = 0x10,        // temporary mark while a selection is copied
  kLayerEditable = 0x20,     // entities can be picked, edited and snapped to
};

// Drawing-kind keys: the kind of drawing for which the document makes the
// layer current.
enum LayerKind : int {
  kKindNone = 0,
  kKindNeverAutomatic = 1072,
  kKindPoints = 1074,
  kKindLinesArcsCircles = 1068,
  kKindFittedCurves = 1065,
  kKindContours = 1075,
  kKindText = 1079,
  kKindNotes = 1073,
  kKindDimensions = 1066,
  kKindHatching = 1067,
};

}  // namespace velder

class CVelderLayer : public CObject {
  DECLARE_SERIAL(CVelderLayer)

 public:
  static constexpr int32_t kArchiveVersion = 5;

  // Empty name, black, no kind, line type 0, width 0; visible, printable
  // and editable (flags 0x29).
  CVelderLayer();
  CVelderLayer(const CString& name, COLORREF colour, int visible, int kind, int useWidth, int useLineType,
               int printable, int editable, int lineType, float width);
  CVelderLayer(const CVelderLayer& other);
  CVelderLayer& operator=(const CVelderLayer& other);
  ~CVelderLayer() override;

  // The constructor's assignments on an existing layer. The flags are
  // cleared and set through the setters in the constructor's order, so
  // editable makes the layer visible even when visible is 0.
  void SetData(const CString& name, COLORREF colour, int visible, int kind, int useWidth, int useLineType,
               int printable, int editable, int lineType, float width);

  // Editable implies visible: clearing visible clears editable, setting
  // editable sets visible.
  void SetVisible(int on);
  void SetEditable(int on);
  void SetUseWidth(int on) { SetFlag(velder::kLayerUseWidth, on); }
  void SetUseLineType(int on) { SetFlag(velder::kLayerUseLineType, on); }
  void SetPrintable(int on) { SetFlag(velder::kLayerPrintable, on); }
  void SetInUse(int on) { SetFlag(velder::kLayerInUse, on); }

  int IsVisible() const { return HasFlag(velder::kLayerVisible); }
  int IsEditable() const { return HasFlag(velder::kLayerEditable); }
  int IsUseWidth() const { return HasFlag(velder::kLayerUseWidth); }
  int IsUseLineType() const { return HasFlag(velder::kLayerUseLineType); }
  int IsPrintable() const { return HasFlag(velder::kLayerPrintable); }
  int IsInUse() const { return HasFlag(velder::kLayerInUse); }
  int GetFlags() const { return m_nFlags; }

  CString GetName() const { return m_strName; }
  void SetName(const CString& name) { m_strName = name; }
  COLORREF GetColour() const { return m_crColour; }
  void SetColour(COLORREF colour) { m_crColour = colour; }
  int GetKind() const { return m_nKind; }
  void SetKind(int kind) { m_nKind = kind; }
  int GetLineType() const { return m_nLineType; }
  void SetLineType(int lineType) { m_nLineType = lineType; }
  float GetWidth() const { return m_fWidth; }
  void SetWidth(float width) { m_fWidth = width; }

  // A damaged record raises CArchiveException and leaves the layer as it
  // was.
  void Serialize(CArchive& ar) override;
  virtual void AssertValid() const;
  // The listing line: one blank per indent level, then
  // "Layer %24s Color R=%.3d G=%.3d B=%.3d" (the name right-aligned in 24
  // characters).
  virtual void ExportAscii(CStdioFile& file, int indent) const;
  // The layer's line of a drawing script; it comes with the script writer.
  virtual void ExportVBS(CScriptio* script) const;
  // A child "Layer" of parent with "NAME", "R", "G" and "B".
  virtual void ExportXML(XML* doc, XMLElement* parent) const;

 private:
  void SetFlag(int bit, int on) { m_nFlags = on ? (m_nFlags | bit) : (m_nFlags & ~bit); }
  int HasFlag(int bit) const { return (m_nFlags & bit) != 0 ? 1 : 0; }

  CString m_strName;
  int32_t m_nKind = velder::kKindNone;
  int32_t m_nLineType = 0;
  int32_t m_nFlags = 0;
  float m_fWidth = 0.0f;
  COLORREF m_crColour = 0;
};
