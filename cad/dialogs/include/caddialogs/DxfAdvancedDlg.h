// The DXF import options dialog: the units of the file, the template and
// the paper, layers and colours, and the conversions of polylines,
// spline-fit polylines, blocks and zero-length arcs. It only edits its
// values; the caller loads them from the settings before and stores them
// afterwards (CDxfImportOptions).
#pragma once

#include "cadexchange/DxfImport.h"
#include "core/CString.h"
#include "gui/Dialog.h"

class CDxfAdvancedDlg : public CDialog {
 public:
  enum : UINT { IDD = 219 };
  enum : int {
    IDC_BROWSE = 1039,
    IDC_APPLY_TEMPLATE = 1066,
    IDC_CENTRE = 1067,
    IDC_EXPAND_POLYLINES = 1068,
    IDC_FITTED = 1069,
    IDC_USE_EXTENTS = 1070,
    IDC_EXPAND_BLOCKS = 1071,
    IDC_NOT_PRINTED = 1072,
    IDC_SINGLE_LAYER = 1073,
    IDC_RETAIN_COLOUR = 1074,
    IDC_TEMPLATE = 1143,
    IDC_UNITS_MM = 1295,
    IDC_UNITS_INCH = 1306,
    IDC_FULL_CIRCLES = 1376,
  };

  explicit CDxfAdvancedDlg(CWnd* pParent = nullptr);

  // The values, in the order of the settings they edit.
  int m_bUseExtents = 0;
  int m_bExpandPolylines = 0;
  int m_bFittedCurves = 0;
  int m_bExpandBlocks = 0;
  int m_bApplyTemplate = 0;
  int m_bCentreDrawing = 0;
  CString m_strTemplatePath;
  // Shown inverted: the box says the layers are not printed.
  int m_bLayersPrintable = 0;
  int m_bSingleLayer = 0;
  int m_bRetainColour = 0;
  int m_bFullCircles = 0;
  int m_nUnits = -1;  // 0 millimetres, 1 inches, -1 neither chosen

  void SetOptions(const CDxfImportOptions& options);
  // The values into options; the options' other fields stay.
  void GetOptions(CDxfImportOptions& options) const;

  // Registers the dialog's template (later calls do nothing).
  static void RegisterTemplate();

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnUnitsMm() { m_nUnits = 0; }
  void OnUnitsInch() { m_nUnits = 1; }
  void OnBrowseTemplate();
};
