// CVelderImage: a raster picture placed in the drawing as a rectangle of a
// given size, turned about its insertion point, optionally framed. The
// pixels live in a CDib the document keeps in its list of bitmaps; several
// images may show one bitmap, and each image counts itself in the bitmap's
// use count while it holds it.
//
// The corners, in order: 0 the insertion point (the unturned picture's
// corner of smallest x and y, and the centre of turning), 1 = 0 + (width,
// 0), 2 = 1 + (0, height), 3 = 2 - (width, 0), all turned by the angle.
// Picking marks them with the bits 0x10, 0x20, 0x40, 0x80.
//
// Archive record (little-endian): sized flag (int32, 0 or 1), width,
// height, angle, the constant 1.0, line width (doubles), flags (int32),
// label, the bitmap and the line type as object references, the insertion
// point, then the base part of every entity. A sized flag other than 0 or
// 1, flags outside 0x7 or a missing bitmap stop the reading with the
// silent user exception, the image unchanged.
//
// A turned image is drawn from a turned copy of its bitmap, made for the
// angle on the screen and the view's background colour. The image keeps that
// copy, ready to draw, until the bitmap, the angle or the background changes.
#pragma once

#include <memory>

#include "cadmodel/VelderData.h"
#include "core/CString.h"
#include "quadrel/C3dPoint.h"

class CDib;

class CVelderImage : public CVelderData {
  DECLARE_SERIAL(CVelderImage)

 public:
  // Option bits.
  static constexpr int kFrame = 1;       // draw the frame
  static constexpr int kKeepAspect = 2;  // a stretched corner keeps the proportions
  static constexpr int kReserved = 4;    // allowed and kept, without effect
  static constexpr WORD kPickCorner0 = 0x10;

  // Live, colour by layer, flags 2, nothing sized, no bitmap.
  CVelderImage();
  // At the position, showing the bitmap (counted). A bitmap with both
  // resolutions gives the size in millimetres at once; otherwise the first
  // drawing sizes the image.
  CVelderImage(const C3dPoint& position, CDib* dib);
  CVelderImage(const CVelderImage& other);
  ~CVelderImage() override;

  // ---- Own operations ----
  // Zero size, angle and line width, no bitmap nor line type, flags 2,
  // not sized.
  void Reset();
  // The four corners; turned by the angle only when turned is set.
  void GetCorners(C3dPoint corners[4], int turned) const;
  // Takes the bitmap when it differs, giving back the old one.
  void SetBitmap(CDib* dib);
  // Bytes held by the kept turned copy (0 when there is none).
  size_t GetTurnedCopySize() const;
  bool IsPlain() const { return m_nFlags == 0; }

  CDib* GetBitmap() const { return m_pDib; }
  C3dPoint GetPosition() const { return m_ptPos; }
  double GetImageWidth() const { return m_dWidth; }
  double GetImageHeight() const { return m_dHeight; }
  void SetSize(double width, double height) {
    m_dWidth = width;
    m_dHeight = height;
    m_bSized = 1;
  }
  double GetAngle() const { return m_dAngle; }
  void SetAngle(double degrees) { m_dAngle = degrees; }
  int GetFlags() const { return m_nFlags; }
  void SetFlags(int flags) { m_nFlags = flags & 0x7; }
  bool IsSized() const { return m_bSized == 1; }
  const CString& GetLabel() const { return m_strLabel; }
  void SetLabel(const CString& label) { m_strLabel = label; }
  CLineType* GetLineType() const { return m_pLineType; }

  // ---- The entity interface ----
  void Serialize(CArchive& ar) override;
  int Identify() const override { return velder::kTypeImage; }
  C3dRect GetExtent() const override;
  void SetAttributes(double width, CLineType* lineType, CVelderLayer* layer, int colour) override;
  // Sizes an image that is not sized yet from its pixel extent in the view
  // (angle 0), then draws the picture and the frame: in mode 1 the frame in
  // the XOR colour and the picture inverted onto the screen (copied for
  // JPEG/PNG data), in mode 2 the frame magenta and the screen inverted
  // under the picture (copied for JPEG/PNG). A turned image (its angle, the
  // transform's or the view's quarter turn) is drawn from its turned copy.
  void Draw(C3dView* view, const CAffine* transform, int mode, int printing, int colour) const override;
  C3dRect BoxSpan() const override;
  CVelderData* CreateCopy() const override;
  void GetAttributes(double& width, CLineType*& lineType, CVelderLayer*& layer, int& colour) const override;
  double GetWidth() const override { return m_dLineWidth; }
  void DrawGrips(C3dView* view, const CAffine* transform) const override;
  int NearPoint(double& distance, const C3dPoint& cursor, C3dPoint& found) const override;
  int PointOnSpan(const C3dPoint& p) const override;
  int PointNear(const C3dPoint& p, double* distance) const override;
  int SelectByDistance(const C3dPoint& p, double distance) override;
  C3dPoint GetEndPoint() const override { return m_ptPos; }
  C3dPoint GetStartPoint() const override { return m_ptPos; }
  double GetStartAngle() const override { return m_dAngle; }
  double GetEndAngle() const override { return m_dAngle; }
  int SelectByFence(CClipPolygon* fence, int inside) override;
  int SelectByWindow(C3dRect* window, int whole) override;
  void Stretch(const C3dPoint& p, int mode) override;
  // Moves the insertion point and adds the transform's turn to the angle;
  // the size is not scaled.
  void Transform(const CAffine* transform) override;
  void SetZLevel(double z) override { m_ptPos.z = z; }
  // "IMAGE : x y name".
  void ExportAscii(CStdioFile& file, int indent) const override;
  // "Image" with X, Y, Z, NAME, TYPE "BMP" and LAYER.
  void ExportXML(XML* doc, XMLElement* parent, const C3dPoint& reference, int withAttributes) const override;

 private:
  struct TurnedCopy;
  void ReleaseBitmap();
  void DrawFrame(C3dView* view, const C3dPoint corners[4], COLORREF pen, int rop2) const;
  void DrawTurned(C3dView* view, const CAffine* transform, COLORREF pen, int rop2, DWORD rop, bool frame) const;
  // The turned copy for the angle (radians) and background, made when the
  // kept one does not fit; null when the bitmap cannot be turned.
  const TurnedCopy* GetTurnedCopy(double angle, COLORREF background) const;

  C3dPoint m_ptPos;
  // Sized at the first drawing, which may happen on a const entity.
  mutable double m_dWidth = 0.0;
  mutable double m_dHeight = 0.0;
  mutable double m_dAngle = 0.0;
  double m_dLineWidth = 0.0;
  int m_nFlags = kKeepAspect;
  mutable int m_bSized = 0;
  CString m_strLabel;
  CDib* m_pDib = nullptr;
  CLineType* m_pLineType = nullptr;
  mutable std::unique_ptr<TurnedCopy> m_pTurned;
};
