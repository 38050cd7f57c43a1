#include "cadmodel/VelderNull.h"

#include "core/CArchive.h"

IMPLEMENT_SERIAL(CVelderNull, CObject, 0)

CVelderNull::CVelderNull(CVelderData* replaced, WORD state, int step) : CVelderData(replaced, nullptr, step, state) {}

CVelderNull::~CVelderNull() = default;

C3dRect CVelderNull::GetExtent() const { return BoxSpan(); }

void CVelderNull::SetAttributes(double /*width*/, CLineType* /*lineType*/, CVelderLayer* /*layer*/, int /*colour*/) {}

void CVelderNull::Draw(C3dView* /*view*/, const CAffine* /*transform*/, int /*mode*/, int /*printing*/,
                       int /*colour*/) const {}

C3dRect CVelderNull::BoxSpan() const { return C3dRect(velder::FarPoint(), velder::FarPoint()); }

void CVelderNull::GetAttributes(double& width, CLineType*& lineType, CVelderLayer*& layer, int& colour) const {
  width = 0.0;
  lineType = nullptr;
  layer = nullptr;
  colour = 0;
}

void CVelderNull::InvalidateExtent(C3dView* /*view*/) const {}

void CVelderNull::DrawGrips(C3dView* /*view*/, const CAffine* /*transform*/) const {}

int CVelderNull::NearPoint(double& /*distance*/, const C3dPoint& /*cursor*/, C3dPoint& /*found*/) const { return 0; }

int CVelderNull::PointNear(const C3dPoint& /*p*/, double* /*distance*/) const { return 0; }

int CVelderNull::SelectByDistance(const C3dPoint& /*p*/, double /*distance*/) { return 0; }

C3dPoint CVelderNull::GetEndPoint() const { return C3dPoint(0.0, 0.0, 0.0); }

C3dPoint CVelderNull::GetStartPoint() const { return C3dPoint(0.0, 0.0, 0.0); }

int CVelderNull::SelectByFence(CClipPolygon* /*fence*/, int /*inside*/) { return 0; }

int CVelderNull::SelectByWindow(C3dRect* /*window*/, int /*whole*/) { return 0; }

void CVelderNull::Stretch(const C3dPoint& /*p*/, int /*mode*/) {}

void CVelderNull::Transform(const CAffine* /*transform*/) {}

void CVelderNull::SetZLevel(double /*z*/) {}

void CVelderNull::ExportVersion4x(CVersion4x* /*writer*/, int /*layerIndex*/) const {}

void CVelderNull::ExportAscii(CStdioFile& /*file*/, int /*indent*/) const {}

void CVelderNull::ExportXML(XML* /*doc*/, XMLElement* /*parent*/, const C3dPoint& /*reference*/,
                            int /*withAttributes*/) const {}

void CVelderNull::ExportVBS(CScriptio* /*script*/) const {}
