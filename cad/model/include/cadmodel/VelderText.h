// CVelderText: the drawing's text -- one or more lines of text placed at an
// insertion point, turned by an angle (tenths of a degree, anticlockwise,
// 0-3600), aligned to the point by one of nine alignments and drawn in a
// text style of the drawing, with a TrueType or a stroke font. Notes and
// attributes derive from it.
//
// Alignments (rows top, middle, bottom × columns left, centre, right):
//   1 2 3 / 4 5 6 / 7 8 9. Codes 10-12 (bottom left, centre, right) exist
//   only in texts read from drawings saved before 10 October 2000 12:00
//   local time, whose insertion point is the first line's baseline; the
//   first draw turns them into 7-9.
// Packed alignment and style flags: bits 0-3 alignment, bit 4 bold, bit 5
// italic, bit 6 underline.
//
// A text measures itself only by drawing: the extent (the unrotated box of
// the lines about the insertion point) is what the device reported at the
// last draw without transform on an unturned device; mode 16 measures
// without painting. Until then it is the extent of Reset, the point
// (0, 0, 0).
//
// Archive record: text, style (object reference, null for none), angle
// (int32), alignment (int32), flags (byte: bit 0 bold, bit 1 height in
// drawing units, bit 2 spare style flag), italic (byte), underline (byte),
// height (double: drawing units for a stroke style, else points), width
// factor (double), extent low and high corners and the insertion point
// (C3dPoint records), then the base part of every entity.
#pragma once

#include <cstdint>

#include "cadmodel/VelderData.h"
#include "core/CString.h"
#include "core/CTime.h"
#include "core/DeviceContext.h"
#include "display/StrokeFont.h"
#include "quadrel/C3dPoint.h"
#include "quadrel/C3dRect.h"

class CTextStyle;
class CVelderSettings;
class IVelderDocument;

namespace velder {

// The draw mode that measures the lines without painting them.
inline constexpr int kDrawMeasure = 16;

// How a time is written into texts and file headers. The forms are fixed
// and do not follow the user's locale: short date "12/14/26", long date
// "Monday, December 14, 2026", time "23:05:09"; always local time.
enum class TimeForm { kShortDate, kLongDate, kTime };
CString FormatDrawingTime(const CTime& time, TimeForm form);

// The stroke-font message hook of the CAD program: messages 34308 and
// 34309 are shown once for each font name (compared without case) for the
// life of the process, so that a missing font does not ask again at every
// paint. InstallStrokeFontMessages puts it in place and returns the hook
// installed before; ForgetStrokeFontMessages clears the names shown.
void ReportStrokeFontOnce(unsigned id, const char* fontName);
StrokeFontMessageHook InstallStrokeFontMessages();
void ForgetStrokeFontMessages();

// The context on which texts are measured where no window is at hand (the
// DXF export): a new context owned by the caller. Without a factory the
// recording context with its fixed metrics is used; a program with real
// fonts installs its own. Returns the factory installed before.
using MeasuringContextFactory = CDC* (*)();
MeasuringContextFactory SetMeasuringContextFactory(MeasuringContextFactory factory);

}  // namespace velder

class CVelderText : public CVelderData {
  DECLARE_SERIAL(CVelderText)

 public:
  // Degrees per radian and radians per degree of the text family.
  static constexpr double kDegrees = 57.295779513082;
  static constexpr double kRadians = 0.017453292519943;
  // Height and width factor of a new text and of a first font selection
  // that finds none.
  static constexpr double kDefaultHeight = 5.0;
  static constexpr double kDefaultWidthFactor = 0.75;

  // Reset, at the origin, with an empty text.
  CVelderText();
  // Every backslash followed by "n" becomes a line break; height 5.0,
  // width factor 0.75, no style.
  CVelderText(const C3dPoint& point, const char* text, int angle, int packed);
  // An XML "Text" element. Missing or unreadable variables give the
  // defaults: height 5.0, width factor 0.75, alignment and flags 0, angle 0;
  // a style the document lacks leaves the text without one. The import
  // transform is applied last.
  CVelderText(XML* doc, XMLElement* element, const CAffine* transform, IVelderDocument* document);
  // Copies every member but the line step and the font handle; the copy's
  // colour is -1.
  CVelderText(const CVelderText& other);
  CVelderText& operator=(const CVelderText& other);
  ~CVelderText() override;

  // ---- Entity interface ----
  // A damaged record raises CArchiveException and leaves the text as it was.
  void Serialize(CArchive& ar) override;
  int Identify() const override { return velder::kTypeText; }
  C3dRect GetExtent() const override;
  // Layer and colour; width and line type are not kept.
  void SetAttributes(double width, CLineType* lineType, CVelderLayer* layer, int colour) override;
  // Never shows a dialog: a stroke font that cannot be loaded is reported by
  // the device's message hook and the text is drawn in a TrueType default
  // face at its height.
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
  C3dPoint GetEndPoint() const override { return m_ptInsert; }
  C3dPoint GetStartPoint() const override { return m_ptInsert; }
  int SelectByFence(CClipPolygon* fence, int inside) override;
  int SelectByWindow(C3dRect* window, int whole) override;
  double SpanLength() const override { return 0.0; }
  void Stretch(const C3dPoint& p, int mode) override;
  void Transform(const CAffine* transform) override;
  void SetZLevel(double z) override { m_ptInsert.z = z; }
  // "TEXT : ..." and one quoted line per text line.
  void ExportAscii(CStdioFile& file, int indent) const override;
  // One TEXT entity per line, measured on an off-screen device.
  void ExportDXF(CDXFio* dxf) const override;
  void ExportXML(XML* doc, XMLElement* parent, const C3dPoint& reference, int withAttributes) const override;
  int Is3dHuge() const override { return m_ptInsert.Is3dHuge() ? 1 : 0; }

  // ---- Class operations, in their fixed order ----
  virtual void Reset();
  virtual void ClearText();
  // Radians.
  virtual double GetAngle() const;
  // Chooses and selects the font for one drawing pass; returns the line
  // height and the step from one line to the one above in dx, dy. Without a
  // style nothing is selected and 3.0 returned.
  virtual double SelectFont(C3dView* view, const CAffine* transform, double* dx, double* dy, int mode,
                            int colour, int printing);
  virtual void ReleaseFont(C3dView* view);
  virtual int GetLineCount() const;
  // Adds one line of size (x width, y height) to the extent.
  virtual void GrowExtent(int first, const C3dPoint& size);
  virtual int GetAlignment() const { return m_nAlignment; }
  virtual int IsItalic() const { return m_byItalic; }
  virtual int IsUnderline() const { return m_byUnderline; }
  virtual int IsBold() const { return m_byBold; }
  virtual void SetTextStyle(CTextStyle* style, CVelderLayer* layer);
  virtual void SetHeight(double height) { m_dHeight = height; }
  virtual int IsLeft() const;
  virtual int IsCentre() const;
  virtual int IsRight() const;
  virtual int IsTop() const;
  virtual int IsMiddle() const;
  virtual int IsBottom() const;
  // Each keeps the other axis and returns whether the alignment changed.
  virtual int AlignLeft();
  virtual int AlignRight();
  virtual int AlignCentre();
  virtual int AlignTop();
  virtual int AlignMiddle();
  virtual int AlignBottom();
  virtual void SetAlignment(int alignment) { m_nAlignment = alignment; }
  // Radians in; the stored tenths (truncated) out.
  virtual int SetAngle(double radians);
  virtual double GetHeight() const { return m_dHeight; }
  virtual void SetTextHeight(double height) { m_dHeight = height; }
  virtual void SetWidthFactor(double factor) { m_dWidthFactor = factor; }
  virtual double GetWidthFactor() const { return m_dWidthFactor; }
  virtual void SetItalic(int on) { m_byItalic = static_cast<BYTE>(on); }
  virtual void SetUnderline(int on) { m_byUnderline = static_cast<BYTE>(on); }
  virtual void SetBold(int on) { m_byBold = static_cast<BYTE>(on); }
  virtual double GetTextHeight() const { return m_dHeight; }
  virtual const char* GetTextPtr() const { return m_strText.c_str(); }
  virtual void SetText(const char* text) { m_strText = text ? text : ""; }
  virtual void MarkStyleUsed();
  virtual void GetLineStep(double* dx, double* dy) const;
  virtual int IsEmpty() const { return m_strText.IsEmpty() ? 1 : 0; }
  virtual int GetLength() const { return m_strText.GetLength(); }
  virtual void AppendText(const CString& text) { m_strText += text; }
  virtual void AppendChar(char ch) { m_strText += ch; }
  virtual CTextStyle* GetStyle() const { return m_pStyle; }
  // Stroke style (or none): 0. TrueType: the style's record with the
  // text's weight, italic and underline, and 1.
  virtual int GetLogFont(LOGFONT* logFont);
  virtual void SetStyleEx(CTextStyle* style, int takeHeight);
  // The point turned back by the angle lies in the extent.
  virtual int HitTest(const C3dPoint& p) const;
  // "$USERNAME", "$COMPANYNAME", "$date", "$DATE", "$TIME", "$time": the
  // first occurrence of each (case-sensitive) takes its value.
  virtual void ExpandVariables(CVelderSettings* application);

  // ---- Further members ----
  // A style is attached and it is a stroke style.
  int IsStrokeStyle() const;
  // ExpandVariables with the time to use.
  void ExpandVariablesAt(CVelderSettings* application, const CTime& now);
  C3dPoint GetInsertionPoint() const { return m_ptInsert; }
  void SetInsertionPoint(const C3dPoint& p) { m_ptInsert = p; }
  const CString& GetText() const { return m_strText; }
  int GetAngleTenths() const { return m_nAngle; }
  void SetAngleTenths(int tenths) { m_nAngle = tenths; }
  // The unrotated extent as the last plain draw measured it.
  const C3dRect& GetTextExtent() const { return m_extent; }
  double GetLastLineHeight() const { return m_dLastLineHeight; }
  int GetSpareFlag() const { return m_bySpare; }
  void SetSpareFlag(int on) { m_bySpare = static_cast<BYTE>(on); }
  // Alignment and the bold, italic and underline bits.
  int GetPacked() const;
  void SetPacked(int packed);

  // Angle arithmetic: tenths of r radians (whole degrees, truncated) added;
  // the normalisation into 0-3600; the alignment a negative scale gives
  // (Transform turns anything outside 1-9 into 3, SelectFont also mirrors
  // the old-drawing codes 10-12).
  static int RotationTenths(double radians);
  static int NormaliseAngle(int tenths);
  static int MirrorAlignment(int alignment, bool selecting);

 private:
  void CopyFrom(const CVelderText& other);
  // The text drawn without its own font: what the font selection falls
  // back on for a stroke font that cannot be loaded.
  CFont* SelectDefaultFace(C3dView* view, double height, int angle, COLORREF colour, int alignment,
                           double* lineHeight, double* dx, double* dy);

  velder::PackedPoint m_ptInsert;
  CTextStyle* m_pStyle = nullptr;  // not owned
  CString m_strText;
  int32_t m_nAngle = 0;
  int32_t m_nAlignment = 0;
  BYTE m_byItalic = 0;
  BYTE m_byUnderline = 0;
  BYTE m_byBold = 0;
  BYTE m_bySpare = 0;
  // The held font is a TrueType font to put back (a TrueType style, or the
  // default face standing in for a stroke font). Run-time only.
  bool m_bTrueTypeHeld = false;
  C3dRect m_extent;
  double m_dHeight = 0.0;
  double m_dWidthFactor = 1.0;
  // Run-time only.
  double m_dLastLineHeight = 0.0;
  double m_dStepX = 0.0;
  double m_dStepY = 0.0;
  void* m_pFont = nullptr;
};
