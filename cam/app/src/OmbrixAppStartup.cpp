#include <cstdio>

#include "camapp/CommandLineInfoEx.h"
#include "camapp/OleGeometry.h"
#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixShell.h"
#include "model/ClXmlExchange.h"
#include "toolpath/Geometry.h"
#include "toolpath/GeometryFileXml.h"
#include "toolpath/GeometryXml.h"

namespace {

constexpr UINT kCommandExportGeometryXml = 32900;
constexpr UINT kWmCommand = 0x0111;

// Mill unless the command line asked for turning.
int StartMachineId(const CCommandLineInfoEx& info) { return info.m_nMachine == 2 ? 2 : 1; }

}  // namespace

BOOL COmbrixApp::ProcessBatchCommandLine(const std::vector<std::string>& args) {
  CCommandLineInfoEx info;
  ParseCommandLine(info, args);
  if (info.m_nMode != CCommandLineInfoEx::kModeOffset) return FALSE;
  GetTuningParameters();
  m_nBatchExitCode = RunOffsetBatch(info.m_strOffsetPath.GetString(), info.m_dOffset, info.m_nOffsetOptions) ? 0 : 1;
  m_bBatchRun = TRUE;
  return TRUE;
}

void COmbrixApp::ApplyStartMode(const CCommandLineInfoEx& info) {
  switch (info.m_nMode) {
    case CCommandLineInfoEx::kModeLink:
    case CCommandLineInfoEx::kModeVorn3D:
      if (info.m_nMode == CCommandLineInfoEx::kModeLink) {
        m_nStartRequest = 2;
        m_strStartFile = info.m_strLink;
      } else {
        m_nStartRequest = 8;
        m_strStartFile = info.m_strVorn3D;
        m_strStartTitleFile = info.m_strFileName;
      }
      if (info.m_bTemplate) m_strTemplateFile = info.m_strTemplate;
      SetMachineId(StartMachineId(info));
      break;
    case CCommandLineInfoEx::kModeDxf:
      m_nStartRequest = 4;
      m_strStartFile = info.m_strDxf;
      SetMachineId(StartMachineId(info));
      // Without "units=" the import keeps the units it had.
      if (info.m_nUnits >= 0) SetDxfInputUnits(info.m_nUnits);
      if (!info.m_strLayer.IsEmpty()) {
        SetDxfInputLayer(info.m_strLayer.GetString());
        SetDxfImport(34);
      } else {
        SetDxfImport(2);
      }
      break;
    case CCommandLineInfoEx::kModeScript:
      m_nStartRequest = 7;
      m_strStartFile = info.m_strScript;
      m_bKeepScriptName = TRUE;
      break;
    case CCommandLineInfoEx::kModeExportXml:
      GetOmbrixShell().PostToMainWindow(kWmCommand, kCommandExportGeometryXml, 0);
      break;
    default:
      break;
  }
}

BOOL COmbrixApp::OffsetGeometry(CGeometry& geometry, double offset, int options) {
  return OffsetGeometryOnce(geometry, offset, options);
}

BOOL COmbrixApp::RunOffsetBatch(const char* path, double offset, int options) {
  RegisterGeometryClasses();
  RegisterGeometryXmlMessages();
  CXmlExchange exchange;
  CGeometryXmlReader reader(exchange);
  if (!reader.ReadGeometryFileXml(path, nullptr, FALSE)) return FALSE;
  CXmlGeometryList work;
  while (!reader.m_Geometries.IsEmpty()) work.AddTail(reader.m_Geometries.RemoveHead());
  if (work.IsEmpty()) return FALSE;

  for (CGeometry* geometry : work) {
    if (geometry->m_nType != CGeometry::kContour && geometry->m_nType != CGeometry::kProfile) continue;
    if (options == -1) options = 0;
    OffsetGeometry(*geometry, offset, options);
  }
  // With no contour or profile the options are still "not given"; the
  // patterns and grids are written whole.
  if (options == -1) options = 0;
  // The save replaces the old file only once the new one is complete.
  const BOOL written = WriteGeometryListXml(path, options, work, "Offset result");
  while (!work.IsEmpty()) delete work.RemoveHead();
  return written;
}
