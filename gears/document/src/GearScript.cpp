/*
 * Writes the gear or rack as a VBScript macro of drawing commands. Write sets up the state, and
 * SafeSaveText calls back into WriteBody, which produces the whole text while m_pFile points at
 * the open file. m_UseSpanData selects one of two forms: a separate command for each span, or a
 * tooth outline collected in a SpanData object and drawn by one DrawContourEx. Guide lines go out
 * before the outline, with the first form switched on for that time.
 */
#include "gearsdoc/GearScript.h"

#include "core/CFile.h"
#include "core/Exceptions.h"
#include "core/MessageHelpers.h"
#include "core/SafeSave.h"
#include "gearsdoc/GearsDoc.h"
#include "gearsdoc/GearsShell.h"
#include "quadrel/C3dArc.h"

namespace zovor {

// Returns the former setting so that a caller can put it back after a detour, as WriteGear and
// WriteRack do.
int CScriptio::SetUseSpanData(int flag) {
  const int previous = m_UseSpanData;
  m_UseSpanData = flag;
  return previous;
}

// Without an open file this does nothing; the file pointer is set only for the duration of Write.
void CScriptio::WriteLine(const char* text) {
  if (!text || !m_pFile) return;
  m_pFile->WriteString(text);
  m_pFile->WriteString("\n");
}

// In path form only the first span writes its start, as a MoveToEx; later ones give just their
// end. Each span must therefore begin where the one before it ended.
void CScriptio::WriteSegment(const C3dPoint& start, const C3dPoint& end) {
  if (m_UseSpanData) {
    if (m_AtStart) {
      WriteLine(CString::Formatted("    SpanData.MoveToEx %10.6f, %10.6f", start.x, start.y).GetString());
      m_AtStart = 0;
    }
    WriteLine(CString::Formatted("    SpanData.LineToEx %10.6f, %10.6f", end.x, end.y).GetString());
  } else {
    WriteLine(CString::Formatted("    DrawLineEx %10.6f, %10.6f, %10.6f, %10.6f", start.x, start.y, end.x, end.y)
                  .GetString());
  }
}

// The points are start, centre and end, as WriteBody passes them. In path form the start is left
// out after the first span because the path already stands there.
void CScriptio::WriteArc(const C3dPoint& first, const C3dPoint& second, const C3dPoint& third, int direction) {
  // Clockwise arcs are marked C and others A.
  const char letter = direction == quadrel::kArcCW ? 'C' : 'A';
  if (m_UseSpanData) {
    if (m_AtStart) {
      WriteLine(CString::Formatted("    SpanData.MoveToEx %10.6f, %10.6f", first.x, first.y).GetString());
      m_AtStart = 0;
    }
    WriteLine(CString::Formatted("    SpanData.ArcToEx %10.6f, %10.6f, %10.6f, %10.6f, \"%c\"", second.x, second.y,
                                 third.x, third.y, letter)
                  .GetString());
  } else {
    WriteLine(CString::Formatted("    DrawArcEx %10.6f, %10.6f, %10.6f, %10.6f, %10.6f, %10.6f, \"%c\"", first.x,
                                 first.y, second.x, second.y, third.x, third.y, letter)
                  .GetString());
  }
}

// The command takes a radius, so a diameter of 50 is written as 25. It does not depend on
// m_UseSpanData.
void CScriptio::WriteCircle(const C3dPoint& centre, double diameter) {
  WriteLine(CString::Formatted("    DrawCircleEx %10.6f, %10.6f, %10.6f", centre.x, centre.y, diameter * 0.5)
                .GetString());
}

void CScriptio::WriteGear() {
  const CGearsDoc& doc = *m_pDocument;
  const CGearDesigner& g = doc.m_Designer;
  const int flags = doc.m_DisplayFlags;
  if (flags != 0) {
    // The guide lines are drawn on their own. In path form the cross would write the MoveToEx,
    // clear m_AtStart and become part of the tooth contour.
    const int saved = SetUseSpanData(0);
    WriteLine("  SetAttribute \"LINESTYLE\", 4");
    WriteLine("  SelectColor RGB(255, 0, 255)");
    if (flags & kShowCentreCross) {
      // Each arm reaches a tenth of the tip diameter from the centre: a tip diameter of 50 gives
      // lines from -5 to 5.
      const double t = g.m_TipDiameter / 10.0;
      WriteSegment(C3dPoint(0, t), C3dPoint(0, -t));
      WriteSegment(C3dPoint(-t, 0), C3dPoint(t, 0));
    }
    doc.ForEachShownCircle([&](int, double diameter) { WriteCircle(C3dPoint(0, 0), diameter); });
    WriteLine("  SetAttribute \"LINESTYLE\", 0");
    SetUseSpanData(saved);
  }
  WriteLine("  SelectColor RGB(0, 0, 255)");
}

// For a rack the shown circles become straight lines: each value is a height, drawn across the
// full width of the design. The separate-command form is switched on here for the same reason as
// in WriteGear.
void CScriptio::WriteRack() {
  const CGearsDoc& doc = *m_pDocument;
  const C3dRect extents = doc.GetDesignExtents(doc.m_SingleTooth != 0);
  const int saved = SetUseSpanData(0);
  doc.ForEachShownCircle([&](int, double height) {
    WriteSegment(C3dPoint(extents.low.x, height), C3dPoint(extents.high.x, height));
  });
  SetUseSpanData(saved);
}

void CScriptio::WriteBody() {
  for (const char* line : {"Rem", "Option explicit", "Rem    VBScript macro", "Rem    Created by Corvane Involute Gear Design",
                           "Rem", "Sub DrawGear", "Rem", "  dim pSize, pStyle, pLtype, Width, NoteSize, NoteWidth"})
    WriteLine(line);
  // The macro declares Option explicit, so SpanData needs its own dim before it is set.
  if (m_UseSpanData) {
    WriteLine("  dim SpanData");
    WriteLine("  Set SpanData = CreateObject(\"Velder.SpanData\")");
  }
  // The script first keeps the drawing program's present settings in variables; the closing block
  // puts them back from there.
  for (const char* line :
       {"  Width = GetParameter (\"LINEWIDTH\")", "  pSize = GetParameter (\"POINTSIZE\")",
        "  pStyle = GetAttribute (\"POINTSTYLE\")", "  pLtype = GetAttribute (\"LINESTYLE\")",
        "  SetAttribute \"POINTSTYLE\", 1", "  SetParameter \"POINTSIZE\", 5.0", "  SetParameter \"LINEWIDTH\", 0.0",
        "  SetAttribute \"LINESTYLE\", 0"})
    WriteLine(line);
  CGearsDoc& doc = *m_pDocument;
  if (doc.m_Designer.m_GearType == kGearWheel) WriteGear();
  else WriteRack();
  // Only lines and arcs are written; a span of another kind is passed over. The cast to C3dArc
  // relies on the Identify test before it.
  const auto write = [&](const C3dBase& span) {
    if (span.Identify() == quadrel::kSpanLine) {
      WriteSegment(span.GetStartPoint(), span.GetEndPoint());
    } else if (span.Identify() == quadrel::kSpanArc) {
      const auto& arc = static_cast<const C3dArc&>(span);
      WriteArc(arc.start, arc.centre, arc.end, arc.dir);
    }
  };
  // One contour is a path: its spans go in the order in which they join.
  doc.ForEachToothSpan(doc.m_ProfileList, write, m_UseSpanData != 0);
  // Must come after the spans, since this command draws what they have put into SpanData.
  if (m_UseSpanData)
    WriteLine(CString::Formatted("  DrawContourEx 0.0, 0.0, SpanData, \"%s\", 0.0, 0.0", m_Name.GetString()).GetString());
  // The last line, behind End Sub, calls DrawGear, so running the macro draws at once.
  for (const char* line :
       {"  SetAttribute \"LINESTYLE\", pLtype", "  SetAttribute \"POINTSTYLE\", pStyle",
        "  SetParameter \"POINTSIZE\", pSize", "  SetParameter \"LINEWIDTH\", Width", "  SelectColor -1", "  Redraw",
        "Rem", "End Sub", "Rem", "DrawGear"})
    WriteLine(line);
}

bool CScriptio::Write(CGearsDoc& document, const char* path, int elementByElement) {
  m_pDocument = &document;
  m_Path = path ? path : "";
  m_UseSpanData = elementByElement ? 0 : 1;
  // Reset on each call, so a second script from the same object starts its path with a MoveToEx
  // again.
  m_AtStart = 1;
  if (m_Path.IsEmpty()) return false;
  bool ok = true;
  try {
    SafeSaveText(m_Path.GetString(), [&](CStdioFile& file) {
      m_pFile = &file;
      WriteBody();
    });
  } catch (const CFileException& e) {
    GearsShell().ShowError(FileExceptionMessageId(e.m_cause), m_Path.GetString());
    ok = false;
  }
  // The file belongs to the save callback and is gone by now, so the pointer must not outlive it.
  m_pFile = nullptr;
  return ok;
}

}  // namespace zovor
