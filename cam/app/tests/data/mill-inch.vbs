'
' ====================================
'
Option Explicit
'	VBScript macro
'	Created by : Corvane Tessaly CAM
'	From       : Wspornik
'	Date       : <date>
'	Description: <TODO : your description here>
'
' ====================================
'
'	Program Setup
REM : Declare objects as required
'
Dim SpanData
Set SpanData = CreateObject("Ombrix.SpanData")
Dim ToolData
Set ToolData = CreateObject("Ombrix.Tool")
Units "Inch"
'
SelectMill
Toolchange "Rear", 1.0000, 2.0000, 10.0000
SafePosition "Rear", 0.0000, 0.0000, 5.0000
FeedChangePlane = 0.1000
ClearPlane = 1.0000
'
' ====================================
'
'
' ====================================
'
' Create geometry for Contour : "Kieszen ""1"""
'
SpanData.Initialise
  SpanData.MoveToEx 0.000000, 0.000000
  SpanData.LineToEx 1.000000, 0.000000
  SpanData.LineToEx 1.000000, 0.500000
CreateContourEx 0.0000, 0.0000, SpanData, "Kieszen ""1""", 0.0000, -0.1969
'
' ====================================
'
' Create geometry for Contour : "Kontur_2"
'
SpanData.Initialise
  SpanData.MoveToEx 0.000000, 0.000000
  SpanData.LineToEx 1.000000, 0.000000
  SpanData.LineToEx 1.000000, 0.500000
CreateContourEx 0.0000, 0.0000, SpanData, "Kontur_2", 0.0000, -0.1969
'
' ====================================
'
REM : Define tooling
'
'
' ====================================
'
REM : Define program ops
'
' ====================================
'
REM : Uncomment next to save file >
' SaveAs "Wspornik"
'
' ====================================
'
REM : Program Clean up
REM : Delete objects as required
'
Set SpanData = Nothing
Set ToolData = Nothing
'
' ====================================
'
