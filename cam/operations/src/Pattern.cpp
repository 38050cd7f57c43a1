/*
 * Turns a named grid or pitch circle of points into a geometry that the document can find by name.
 * Execute looks the name up, reuses or creates the geometry, stamps its levels and kind, and lets
 * AddPoints append one C3dPoint per position. The values behind this come from a dialog through
 * Edit, from an archive through Serialize, or from a legacy record through the second constructor.
 * A name held by another kind of geometry, or memory running out, raises g_AbortFlag.
 */
#include "operations/Pattern.h"

#include <cmath>
#include <memory>

#include "core/AbortFlag.h"
#include "core/CArchive.h"
#include "core/MessageHelpers.h"
#include "core/OutOfMemory.h"
#include "core/StringTable.h"
#include "model/FieldTable.h"
#include "model/MachineTool.h"
#include "model/UnitFormat.h"
#include "operations/OperationDocument.h"
#include "operations/OperationSupport.h"
#include "quadrel/C3dPoint.h"
#include "toolpath/Geometry.h"

IMPLEMENT_SERIAL(CNC_Pattern, CNC_Data, 1)

namespace {

using P = CNC_Pattern;

constexpr double kDegree = 0.017453292519943;
constexpr double kFullTurn = 6.2831853071796;
// Execute searches with this mask so that a contour or profile of the same name is noticed,
// instead of a grid being added beside it.
constexpr int kEveryKind = CGeometry::kPattern | CGeometry::kContour | CGeometry::kProfile | CGeometry::kGrid;

void RegisterPatternMessages() {
  // The static initialiser runs once per process, so callers may call this before every use of the
  // texts without adding them twice.
  static const bool done = [] {
    [[maybe_unused]] const StringTableResult result = AppStringTable().AddResource(
        "33594 \"GRID/PCD :The name \\\"%1\\\" is in use by geometry imported from the CAD system\\nPlease choose a "
        "different name for this Grid/Pcd.\"\n"
        "34258 \"Szyk\"\n");
    return true;
  }();
  (void)done;
}

}  // namespace

CNC_Pattern::CNC_Pattern(const char* name, double feedPlane, double workSurface, double depth)
    : m_strName(name), m_dFeedPlane(feedPlane), m_dWorkSurface(workSurface), m_dDepth(depth) {
  // With the circle flag set and a count of one, AddPoints produces a single point at the start
  // angle.
  m_nCountX = m_nCountY = m_nCircleCount = 1;
  m_bPitchCircle = 1;
}

CNC_Pattern::CNC_Pattern(CNcDocument* pDoc, const CNcLegacyRecord& record, double scale) {
  // Lengths below are multiplied by scale; the two angles are not, because they are degrees.
  // Counts are stored as floats and lose their fraction here.
  auto real = [&](int i) { return static_cast<double>(record.Float(i)); };
  auto count = [&](int i) { return static_cast<uint32_t>(real(i)); };
  m_strName = record.pText ? LegacyNameToString(record.pText) : "";
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  const CMachineTool* machine = doc ? doc->GetMachineTool() : nullptr;
  // The feed plane comes from the document's machine, not from the record, and is zero when there
  // is no document or machine.
  m_dFeedPlane = machine ? machine->dblCldist : 0.0;
  m_dWorkSurface = real(1) * scale;
  m_dDepth = real(2) * scale;
  m_dDiameter = real(7) * scale;
  m_dStartX = real(3) * scale;
  m_dStartY = real(4) * scale;
  m_dIncX = real(5) * scale;
  m_dIncY = real(6) * scale;
  m_dStartAngle = real(8);
  m_dEndAngle = real(9);
  m_bPitchCircle = record.Word(24) != 0 ? 1 : 0;
  m_nCountY = count(11);
  // Record values 3, 4 and 10 serve both layouts. For a circle they are the centre and the number
  // of points, for a grid the start corner and the X count. The members of the layout not in use
  // are zeroed.
  if (m_bPitchCircle) {
    m_nCircleCount = count(10);
    m_nCountX = 0;
    m_dCentreX = m_dStartX;
    m_dCentreY = m_dStartY;
    m_dStartX = m_dStartY = 0.0;
  } else {
    m_nCountX = count(10);
    m_nCircleCount = 0;
    m_dCentreX = m_dCentreY = 0.0;
  }
}

// ---------------------------------------------------------------------------
// Archive

std::span<const NcField> CNC_Pattern::Fields() {
  // Storing and loading both walk this table, so its order is the archive order; moving a row
  // would make existing files load into the wrong members. The counts and the circle flag follow
  // it by hand in Serialize.
  static const NcField rows[] = {
      FieldOf<&P::m_strName>(),     FieldOf<&P::m_dFeedPlane>(),  FieldOf<&P::m_dWorkSurface>(),
      FieldOf<&P::m_dDepth>(),      FieldOf<&P::m_dCentreX>(),    FieldOf<&P::m_dCentreY>(),
      FieldOf<&P::m_dDiameter>(),   FieldOf<&P::m_dStartAngle>(), FieldOf<&P::m_dEndAngle>(),
      FieldOf<&P::m_dStartX>(),     FieldOf<&P::m_dStartY>(),     FieldOf<&P::m_dIncX>(),
      FieldOf<&P::m_dIncY>(),
  };
  return rows;
}

void CNC_Pattern::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    SerializeFieldTable<CNC_Data>(ar, *this, Fields());
    ar << m_nCountX << m_nCountY << m_nCircleCount << m_bPitchCircle;
    return;
  }
  // Reading goes into a copy that is assigned only at the end, so a read that throws halfway
  // leaves this object as it was.
  CNC_Pattern loaded(*this);
  SerializeFieldTable<CNC_Data>(ar, loaded, Fields());
  ar >> loaded.m_nCountX >> loaded.m_nCountY >> loaded.m_nCircleCount >> loaded.m_bPitchCircle;
  *this = loaded;
}

// ---------------------------------------------------------------------------
// Texts and copies

void CNC_Pattern::GetOpName(CString& name) {
  RegisterPatternMessages();
  name = LoadResString(IDS_PATTERN_NAME);
}

void CNC_Pattern::GetOpParameters(CString& text) { text = CString::Formatted(" %s", m_strName.GetString()); }

void CNC_Pattern::GetOpDescription(CString& text) {
  CString name;
  GetOpName(name);
  text = CString::Formatted("%s \"%s\"", name.GetString(), m_strName.GetString());
}

void CNC_Pattern::WriteListing(CStdioFile& file, int indent, BOOL /*bLayout*/) { WriteStandardListing(file, indent); }

CNC_Data* CNC_Pattern::CreateExecutable(CNcDocument* /*pDoc*/, int& more) { return CreateCloneExecutable(more); }

CNC_Data* CNC_Pattern::Clone() {
  return CloneOperation(*this);
}

int CNC_Pattern::Edit(CNcDocument* pDoc, int& pickRequest, int& /*promptId*/, BOOL /*bNew*/) {
  SetExpressionDocument(pDoc);
  pickRequest = 0;
  // The dialog works on its own fields. The members are written back only after OK, and any other
  // result is returned as a cancel with the pattern unchanged.
  CPatternFields f;
  f.name = m_strName;
  f.feedPlane = m_dFeedPlane;
  f.workSurface = m_dWorkSurface;
  f.depth = m_dDepth;
  f.centreX = m_dCentreX;
  f.centreY = m_dCentreY;
  f.diameter = m_dDiameter;
  f.startAngle = m_dStartAngle;
  f.endAngle = m_dEndAngle;
  f.startX = m_dStartX;
  f.startY = m_dStartY;
  f.incX = m_dIncX;
  f.incY = m_dIncY;
  f.countX = m_nCountX;
  f.countY = m_nCountY;
  f.circleCount = m_nCircleCount;
  f.pitchCircle = m_bPitchCircle;
  if (RunNcDialog(pDoc, f) != NC_DIALOG_OK) return NC_DIALOG_CANCEL;
  m_strName = f.name;
  m_dFeedPlane = f.feedPlane;
  m_dWorkSurface = f.workSurface;
  m_dDepth = f.depth;
  m_dCentreX = f.centreX;
  m_dCentreY = f.centreY;
  m_dDiameter = f.diameter;
  m_dStartAngle = f.startAngle;
  m_dEndAngle = f.endAngle;
  m_dStartX = f.startX;
  m_dStartY = f.startY;
  m_dIncX = f.incX;
  m_dIncY = f.incY;
  m_nCountX = f.countX;
  m_nCountY = f.countY;
  m_nCircleCount = f.circleCount;
  m_bPitchCircle = f.pitchCircle;
  return NC_DIALOG_OK;
}

// ---------------------------------------------------------------------------
// Execution

void CNC_Pattern::AddPoints(CGeometry& geometry) const {
  // Every point lies at the work surface height. Points are appended, so the caller must have
  // emptied a reused geometry first.
  auto add = [&](double x, double y) { geometry.AddTail(new C3dPoint(x, y, m_dWorkSurface)); };
  if (m_bPitchCircle) {
    const double a = m_dStartAngle * kDegree, b = m_dEndAngle * kDegree;
    // Both end angles receive a point: 0 to 270 degrees with four points steps by 90 and gives 0,
    // 90, 180 and 270. A span of 0 to 360 therefore puts the last point on the first. A single
    // point avoids the division by zero, and its step is multiplied by zero anyway.
    const double step = m_nCircleCount > 1 ? (b - a) / (m_nCircleCount - 1) : kFullTurn;
    const double r = m_dDiameter * 0.5;
    for (uint32_t i = 0; i < m_nCircleCount; ++i) {
      const double theta = a + i * step;
      add(m_dCentreX + r * std::cos(theta), m_dCentreY + r * std::sin(theta));
    }
    return;
  }
  if (m_nCountX == 0 || m_nCountY == 0) return;
  // Subtracting 1.0 keeps the arithmetic in double rather than unsigned. For 3 by 2 points with
  // increments 10 and 20, lx and ly are both 20, so rows cost 2*20+20 = 60 and columns 3*20+20 =
  // 80, and rows are chosen.
  const double lx = (m_nCountX - 1.0) * m_dIncX, ly = (m_nCountY - 1.0) * m_dIncY;
  const double byRows = m_nCountY * lx + ly, byColumns = m_nCountX * ly + lx;
  // Back and forth along the rows or the columns, whichever travels less
  // (columns on a tie).
  const bool rows = byRows < byColumns;
  const uint32_t outer = rows ? m_nCountY : m_nCountX, inner = rows ? m_nCountX : m_nCountY;
  for (uint32_t j = 0; j < outer; ++j) {
    for (uint32_t i = 0; i < inner; ++i) {
      const uint32_t k = j % 2 == 0 ? i : inner - 1 - i;
      const double x = (rows ? k : j) * m_dIncX, y = (rows ? j : k) * m_dIncY;
      add(m_dStartX + x, m_dStartY + y);
    }
  }
}

void CNC_Pattern::Execute(CNcDocument* pDoc) {
  if (!BeginExecute(pDoc)) return;
  RegisterPatternMessages();
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  if (!doc) return;
  CGeometry* geometry = doc->FindGeometry(m_strName.GetString(), kEveryKind);
  if (geometry && geometry->m_nType != CGeometry::kGrid) {
    ShowErrorMessage(IDS_PATTERN_NAME_IN_USE, m_strName.GetString());
    g_AbortFlag = true;
    return;
  }
  // Running the operation again refills the grid it made before; the old points must go because
  // AddPoints only appends.
  if (geometry) {
    geometry->RemoveAllSpans();
  } else {
    const bool added = ReportOutOfMemory([&] {
      // The unique_ptr owns the new geometry until release hands it to the document; the plain
      // pointer is kept only to fill it in below.
      auto fresh = std::make_unique<CGeometry>();
      geometry = fresh.get();
      doc->AddGeometry(fresh.release());
    });
    if (!added) {
      g_AbortFlag = true;
      return;
    }
  }
  // These are written for a reused grid too, so edited levels take effect. The kGrid kind is what
  // lets the next run recognise the geometry as its own kind and not refuse the name.
  geometry->m_strName = m_strName;
  geometry->m_dWorkSurface = m_dWorkSurface;
  geometry->m_dDepth = m_dDepth;
  geometry->m_nType = CGeometry::kGrid;
  geometry->m_nGroup = 0;
  geometry->m_ptDatum = C3dPoint(0.0, 0.0, 0.0);
  AddPoints(*geometry);
}
