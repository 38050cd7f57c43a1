/*
 * Gives the pass routines their message texts, progress display, stop test and memory failure. The
 * texts enter the string table on the first call that needs them, so the helpers here register
 * before they load or show one. Stopping is only reported: the loops that ask must end themselves.
 */
#include "OffsetClearSupport.h"

#include "core/MessageHelpers.h"
#include "core/StringTable.h"
#include "core/UiSeams.h"
#include "model/RunFlags.h"
#include "offset/OffsetEngine.h"

namespace {

constexpr const char kResource[] = R"msg(33511 "The specified Spiral radius (helical drilling) is too big"
33663 "Area clear : Ombrix cannot construct a valid toolpath \nPlease try changing the tool overlap, or consider using contour machining."
33720 "The geometry is not a \"convex\" shape. Please use the area clear routine instead."
34017 "Optymalizacja ścieżki narzędzia..."
34041 "Obliczanie ścieżki narzędzia"
)msg";

}  // namespace

void RegisterClearMessages() {
  static const bool registered = static_cast<bool>(AppStringTable().AddResource(kResource));
  (void)registered;
}

CPassProgress::CPassProgress(bool bShow, int count, UINT textId) : m_bShow(bShow) {
  RegisterClearMessages();
  if (m_bShow) GetProgressSink().BeginProgress(count, LoadResString(textId));
}

CPassProgress::~CPassProgress() {
  if (m_bShow) GetProgressSink().BeginProgress(0, "");
}

void CPassProgress::StepShown() const { GetProgressSink().StepProgress(); }

// The flag is looked at first, so the machine is asked only while it is unset; an engine without a
// machine stops by the flag alone.
bool StopRequested(const COffsetEngine& engine) {
  if (g_UserCancel) return true;
  return engine.m_pMachine && engine.m_pMachine->CheckCancel() != 0;
}

void FailForWantOfMemory(COffsetEngine& engine) {
  engine.m_nError = COffsetEngine::kErrFailed;
  RegisterClearMessages();
  ShowErrorMessage(IDS_OFFSET_NO_MEMORY);
}
