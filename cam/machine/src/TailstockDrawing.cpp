#include "machine/TailstockDrawing.h"

#include "norvat/Folder.h"
#include "tooling/ToolXml.h"
#include "toolpath/Geometry.h"

namespace {

bool IsBareFileName(const CString& name) {
  if (name.IsEmpty() || name.FindOneOf("/\\:") >= 0) return false;
  return name.SpanIncluding(".").GetLength() != name.GetLength();
}

}  // namespace

BOOL CTailstockDrawingFiles::LoadTailstockDrawing(const CString& name, CGeometry& outline) {
  if (!IsBareFileName(name)) return FALSE;
  CString drawing = CFolder::ChangePathTo(CFolder::GetAppDataFolder("Drawings").GetString(), name.GetString());
  CString xml = drawing;
  CFolder::SetExtension(drawing, ".dra");
  CFolder::SetExtension(xml, ".xml");
  return ExportDrawing(drawing, xml, outline);
}

BOOL CTailstockDrawingFiles::ExportDrawing(const CString& drawingPath, const CString& xmlPath, CGeometry& outline) {
  RefreshDrawingXml(drawingPath, xmlPath);
  if (CFolder::Exists(xmlPath.GetString()) != CFolder::IsFile) return FALSE;
  return LoadDrawingXml(xmlPath, outline);
}

BOOL CTailstockDrawingFiles::LoadDrawingXml(const CString& xmlPath, CGeometry& outline) {
  return ReadDrawingContoursXml(xmlPath.GetString(), outline);
}
