// CVelderSymCall: a symbol insert, the entity (type 0x40) that shows a
// definition (CVelderSymbol) at a position with an angle in degrees, a
// scale and a mirror (1 x negated about the base point, 2 y negated, 3
// both). It holds no geometry of its own: what it draws, measures and
// exports is the definition's under the placement transform. The
// definition is not owned; the name is kept beside it so that readers can
// relink the insert.
//
// CVelderSymCallEx adds the insert's own attribute values (copies of the
// definition's attributes, owned, in symbol co-ordinates) and the order of
// the placement: 0 rotate, scale, then mirror; any other value mirror
// first (-1 unless set).
//
// Every interchange form writes one signed scale and an angle instead of
// the mirror: mirror 0 (scale, angle), 1 (-scale, angle + 180), 2 (-scale,
// angle), 3 (scale, angle + 180).
//
// Archive record: scale, angle (doubles), mirror (int32), the definition as
// an object reference, name, the position's C3dPoint record, the base part.
// The extended insert writes a flags word (bit 1: order not 0) and a
// reserved word (int32 each) and its attribute list before it.
#pragma once

#include <cstdint>

#include "cadmodel/VelderData.h"
#include "core/CString.h"
#include "core/Collections.h"
#include "quadrel/C3dPoint.h"

class CVelderAttribute;
class CVelderSettings;
class CVelderSymbol;
class IVelderDocument;

namespace velder {

// The interchange forms' scale and angle (degrees) of a placement.
struct WrittenPlacement {
  double scale;
  double angle;
};
WrittenPlacement WritePlacement(double scale, double angle, int mirror);

// The listing's letter of a mirror: 'N', 'X' (1 and 2) or 'B'.
char MirrorLetter(int mirror);

}  // namespace velder

// The attribute gallery over an insert's attribute values, where the user
// gives the values asked for. Without one (headless) the resolved values
// are taken as they are.
class IAttributeGallery {
 public:
  // True when the user accepted the values.
  virtual bool EditAttributes(CTypedPtrList<CObList, CVelderAttribute*>& attributes) = 0;

 protected:
  ~IAttributeGallery() = default;
};

// What the automation's attribute enumeration is handed, insert by insert.
class IAttributeCollector {
 public:
  virtual void Collect(const C3dPoint& position, CVelderAttribute* attribute, const CString& symbolName) = 0;
  virtual void EnterNested() {}
  virtual void LeaveNested() {}

 protected:
  ~IAttributeCollector() = default;
};

class CVelderSymCall : public CVelderData {
  DECLARE_SERIAL(CVelderSymCall)

 public:
  // For reading: no definition, empty name.
  CVelderSymCall();
  // Placed insert: live, on no layer, colour -1, mirror 0, the definition's
  // name; counts in the definition's insert count.
  CVelderSymCall(CVelderSymbol* symbol, const C3dPoint& position, double angle, double scale);
  // The angle is the direction from position to direction.
  CVelderSymCall(CVelderSymbol* symbol, const C3dPoint& position, const C3dPoint& direction, double scale);
  // Takes everything of the source but the colour; the insert count stays.
  CVelderSymCall(const CVelderSymCall& other);
  CVelderSymCall& operator=(const CVelderSymCall&) = delete;
  ~CVelderSymCall() override;

  void Serialize(CArchive& ar) override;
  int Identify() const override { return velder::kTypeSymbolInsert; }
  // The definition's extent through the placement (the box of its four
  // transformed corners); the position alone without a definition.
  C3dRect GetExtent() const override;
  // Takes layer and colour only.
  void SetAttributes(double width, CLineType* lineType, CVelderLayer* layer, int colour) override;
  void Draw(C3dView* view, const CAffine* transform, int mode, int printing, int colour) const override;
  C3dRect BoxSpan() const override;
  CVelderData* CreateCopy() const override;
  void GetAttributes(double& width, CLineType*& lineType, CVelderLayer*& layer, int& colour) const override;
  double GetWidth() const override { return 0.0; }
  void InvalidateExtent(C3dView* view) const override;
  void DrawGrips(C3dView* view, const CAffine* transform) const override;
  int NearPoint(double& distance, const C3dPoint& cursor, C3dPoint& found) const override;
  int PointNear(const C3dPoint& p, double* distance) const override;
  int SelectByDistance(const C3dPoint& p, double distance) override;
  C3dPoint GetEndPoint() const override { return m_ptPosition; }
  C3dPoint GetStartPoint() const override { return m_ptPosition; }
  int SelectByFence(CClipPolygon* fence, int inside) override;
  int SelectByWindow(C3dRect* window, int whole) override;
  void Stretch(const C3dPoint& p, int mode) override;
  // Angle and scale take the transform's; the mirror stays.
  void Transform(const CAffine* transform) override;
  void SetZLevel(double z) override { m_ptPosition.z = z; }
  void ExportAscii(CStdioFile& file, int indent) const override;
  void ExportDXF(CDXFio* dxf) const override;
  void ExportXML(XML* doc, XMLElement* parent, const C3dPoint& reference, int withAttributes) const override;

  // ---- Own operations ----
  // Marks the definition (and the nested ones) used.
  virtual void MarkUsed();
  // The definition's markers through the placement (rotation first, for
  // both kinds) combined with the enclosing transform.
  virtual void DrawMarkers(C3dView* view, const CAffine* transform, COLORREF colour, int value);

  CVelderSymbol* GetSymbol() const { return m_pSymbol; }
  // Relinks the insert (a reader's step); the name follows.
  void SetSymbol(CVelderSymbol* symbol);
  const CString& GetSymbolName() const { return m_strName; }
  C3dPoint GetPosition() const { return m_ptPosition; }
  double GetAngle() const { return m_dAngle; }
  double GetScale() const { return m_dScale; }
  int GetMirror() const { return m_nMirror; }
  void SetMirror(int mirror) { m_nMirror = mirror; }
  void SetAngle(double angle) { m_dAngle = angle; }
  void SetScale(double scale) { m_dScale = scale; }
  // The placement transform: definition co-ordinates to drawing ones.
  // False without a definition.
  bool GetPlacement(CAffine& placement) const;

 protected:
  // 0 rotate first; any other value mirror first.
  virtual int PlacementOrder() const { return 0; }
  // Writes the insert's own element, "BlockCall", under parent.
  void WriteBlockCallXml(XML* doc, XMLElement* parent, int withAttributes) const;

 private:
  int32_t m_nMirror = 0;
  velder::PackedPoint m_ptPosition;
  double m_dAngle = 0.0;
  double m_dScale = 1.0;
  CString m_strName;
  CVelderSymbol* m_pSymbol = nullptr;  // not owned
};

class CVelderSymCallEx : public CVelderSymCall {
  DECLARE_SERIAL(CVelderSymCallEx)

 public:
  CVelderSymCallEx();
  CVelderSymCallEx(CVelderSymbol* symbol, const C3dPoint& position, double angle, double scale);
  CVelderSymCallEx(CVelderSymbol* symbol, const C3dPoint& position, const C3dPoint& direction, double scale);
  // Copies the attributes too (stopping silently when memory runs out) and
  // the placement order.
  CVelderSymCallEx(const CVelderSymCallEx& other);
  ~CVelderSymCallEx() override;

  void Serialize(CArchive& ar) override;
  C3dRect GetExtent() const override;
  // Mode 16 draws only the attributes, untransformed, live or not.
  void Draw(C3dView* view, const CAffine* transform, int mode, int printing, int colour) const override;
  C3dRect BoxSpan() const override;
  CVelderData* CreateCopy() const override;
  void ExportAscii(CStdioFile& file, int indent) const override;
  void ExportDXF(CDXFio* dxf) const override;
  void ExportXML(XML* doc, XMLElement* parent, const C3dPoint& reference, int withAttributes) const override;

  virtual void SetPlacementOrder(int order) { m_nPlacementOrder = order; }
  virtual int GetPlacementOrder() const { return m_nPlacementOrder; }

  // The first attribute whose tag equals tag without regard to case.
  CVelderAttribute* FindAttribute(const char* tag) const;
  // Appends a copy of each attribute of the definition: a constant one
  // takes the value another live extended insert of the same definition
  // among drawingEntities has for its tag; the values are resolved, the
  // gallery (when given) is asked for the values to be entered, then all
  // are resolved again. OK in the gallery marks the document modified.
  void CreateAttributes(IVelderDocument* document, const CTypedPtrList<CObList, CVelderData*>* drawingEntities,
                        IAttributeGallery* gallery, CVelderSettings* application);
  // Hands the collector every own attribute at its drawing position, then
  // the attributes of the live extended inserts inside the definition, one
  // level deeper each. Answers the number of own attributes.
  int CollectAttributes(const CAffine* transform, IAttributeCollector& collector) const;

  const CTypedPtrList<CObList, CVelderAttribute*>& GetAttributeList() const { return m_Attributes; }
  CTypedPtrList<CObList, CVelderAttribute*>& GetAttributeList() { return m_Attributes; }

 protected:
  int PlacementOrder() const override { return m_nPlacementOrder; }

 private:
  void DeleteAttributes();
  C3dRect AttributeUnion(bool box) const;

  CTypedPtrList<CObList, CVelderAttribute*> m_Attributes;
  int32_t m_nPlacementOrder = -1;
};
