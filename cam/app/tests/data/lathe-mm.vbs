'
' ====================================
'
Option Explicit
'	VBScript macro
'	Created by : Corvane Tessaly CAM
'	From       : Tuleja ""A""  MsgBox 1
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
Units "mm"
'
SelectLathe
Toolchange "Rear", 10.0000, 0.0000, 20.0000
Toolchange "Front", -5.0000, 0.0000, 30.0000
FeedChangePlane = 3.0000
ClearPlane = 50.0000
'
' ====================================
'
'
' ====================================
'
' Create geometry for Contour : "Kontur_0"
'
SpanData.Initialise
  SpanData.MoveToEx 0.000000, 0.000000
  SpanData.LineToEx 25.400000, 0.000000
  SpanData.LineToEx 25.400000, 12.700000
CreateContourEx 0.0000, 0.0000, SpanData, "Kontur_0", 0.0000, -5.0000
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
' SaveAs "Tuleja ""A""  MsgBox 1"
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
