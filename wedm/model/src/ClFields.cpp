// The field tables of the record classes: each class's fields in their
// order, for the generic comparison of records.
#include "wedm/model/ClRecords.h"

namespace wedm {

// Defines Fields() for one class as a view of a function-local static table. The table must be
// static, because the returned span only points at it and is used after the function has returned;
// it is built once, on the first call. The variadic part lets a class list as many rows as it
// needs. CCLdata::IsSameRecord compares two records of the same class through this table alone, so
// a member without a row has no influence: two records that differ only in that member count as
// equal. A new member that matters needs a row here.
#define WIRE_FIELDS(cls, ...)                                  \
  std::span<const WireField> cls::Fields() const {             \
    static const WireField rows[] = {__VA_ARGS__};             \
    return rows;                                               \
  }

// Each row names its member as a template argument, so renaming or removing a member stops the
// build here instead of silently dropping it from the comparison. FieldOf covers a whole member,
// including points, arcs and lines, while FieldElem covers one element of an array: the three
// settings of CCL_Generator take three rows with the indexes 0, 1 and 2, and a longer array would
// need further rows. Reserved members are listed and therefore compared as well.
WIRE_FIELDS(CCL_Progno, FieldOf<&CCL_Progno::m_nNumber>())
WIRE_FIELDS(CCL_Stop, FieldOf<&CCL_Stop::m_nMandatory>())
WIRE_FIELDS(CCL_PPFun, FieldOf<&CCL_PPFun::m_nFunction>(), FieldOf<&CCL_PPFun::m_dValue>())
WIRE_FIELDS(CCL_Cutcom, FieldOf<&CCL_Cutcom::m_nSide>(), FieldOf<&CCL_Cutcom::m_nRegister>())
WIRE_FIELDS(CCL_Feedrate, FieldOf<&CCL_Feedrate::m_dFeed>())
WIRE_FIELDS(CCL_Arctol, FieldOf<&CCL_Arctol::m_dTolerance>())
WIRE_FIELDS(CCL_Origin, FieldOf<&CCL_Origin::m_point>(), FieldOf<&CCL_Origin::m_nRegister>())
WIRE_FIELDS(CCL_Drill, FieldOf<&CCL_Drill::m_dReserved>(), FieldOf<&CCL_Drill::m_dDepth>(),
            FieldOf<&CCL_Drill::m_point>())
// The body is the subroutine's own list, not a field.
WIRE_FIELDS(CCL_Subroutine, FieldOf<&CCL_Subroutine::m_nNumber>(), FieldOf<&CCL_Subroutine::m_strName>())
WIRE_FIELDS(CCL_Subend, FieldOf<&CCL_Subend::m_strName>(), FieldOf<&CCL_Subend::m_nNumber>())
WIRE_FIELDS(CCL_Subcall, FieldOf<&CCL_Subcall::m_nNumber>(), FieldOf<&CCL_Subcall::m_nRepeats>(),
            FieldOf<&CCL_Subcall::m_strName>())
WIRE_FIELDS(CCL_OperationNumber, FieldOf<&CCL_OperationNumber::m_nReserved>(),
            FieldOf<&CCL_OperationNumber::m_nNumber>(), FieldOf<&CCL_OperationNumber::m_nExpansion>())
WIRE_FIELDS(CCL_RepeatOp, FieldOf<&CCL_RepeatOp::m_dXDX>(), FieldOf<&CCL_RepeatOp::m_dYDX>(),
            FieldOf<&CCL_RepeatOp::m_dXDY>(), FieldOf<&CCL_RepeatOp::m_dYDY>(), FieldOf<&CCL_RepeatOp::m_dXC>(),
            FieldOf<&CCL_RepeatOp::m_dYC>(), FieldOf<&CCL_RepeatOp::m_dAngle>(), FieldOf<&CCL_RepeatOp::m_nXIndex>(),
            FieldOf<&CCL_RepeatOp::m_nYIndex>(), FieldOf<&CCL_RepeatOp::m_nCIndex>(),
            FieldOf<&CCL_RepeatOp::m_nDirection>(), FieldOf<&CCL_RepeatOp::m_nKind>())
WIRE_FIELDS(CCL_Generator, FieldOf<&CCL_Generator::m_dDiameter>(), FieldOf<&CCL_Generator::m_dSparkGap>(),
            FieldElem<&CCL_Generator::m_nSetting, 0>(), FieldElem<&CCL_Generator::m_nSetting, 1>(),
            FieldElem<&CCL_Generator::m_nSetting, 2>())
WIRE_FIELDS(CCL_EdmMode, FieldOf<&CCL_EdmMode::m_nAxes>())
WIRE_FIELDS(CCL_Zplanes, FieldOf<&CCL_Zplanes::m_dThickness>(), FieldOf<&CCL_Zplanes::m_dXYPlane>(),
            FieldOf<&CCL_Zplanes::m_dUVPlane>())
WIRE_FIELDS(CCL_WireGuides, FieldOf<&CCL_WireGuides::m_dThickness>(), FieldOf<&CCL_WireGuides::m_dXYGuide>(),
            FieldOf<&CCL_WireGuides::m_dUVGuide>(), FieldOf<&CCL_WireGuides::m_nRecalc>())
WIRE_FIELDS(CCL_Linlin, FieldOf<&CCL_Linlin::m_xyStart>(), FieldOf<&CCL_Linlin::m_xyEnd>(),
            FieldOf<&CCL_Linlin::m_uvStart>(), FieldOf<&CCL_Linlin::m_uvEnd>(), FieldOf<&CCL_Linlin::m_xyCorner>(),
            FieldOf<&CCL_Linlin::m_uvCorner>(), FieldOf<&CCL_Linlin::m_dP>(), FieldOf<&CCL_Linlin::m_dQ>(),
            FieldOf<&CCL_Linlin::m_dXYCornerRadius>(), FieldOf<&CCL_Linlin::m_dUVCornerRadius>(),
            FieldOf<&CCL_Linlin::m_bRapid>(), FieldOf<&CCL_Linlin::m_bCorner>(), FieldOf<&CCL_Linlin::m_nKind>())
WIRE_FIELDS(CCL_Arcarc, FieldOf<&CCL_Arcarc::m_xyArc>(), FieldOf<&CCL_Arcarc::m_uvArc>(), FieldOf<&CCL_Arcarc::m_dP>(),
            FieldOf<&CCL_Arcarc::m_dQ>(), FieldOf<&CCL_Arcarc::m_nKind>(), FieldOf<&CCL_Arcarc::m_nSplit>())
WIRE_FIELDS(CCL_ArcLin, FieldOf<&CCL_ArcLin::m_arc>(), FieldOf<&CCL_ArcLin::m_line>(),
            FieldOf<&CCL_ArcLin::m_nLineOnXY>())

#undef WIRE_FIELDS

}  // namespace wedm
