// The parts of RegisterCamForms, one for each source file.
#pragma once

#include <vector>

#include "core/DialogItems.h"

namespace camforms {

void RegisterCommandForms();
void RegisterSheetForms();
// The templates of all the forms.
std::vector<DlgTemplate> Templates();
// The tool dialogs' templates and forms.
std::vector<DlgTemplate> ToolTemplates();
void RegisterSelectToolForms();

// A feed field the user changed: it is shown again in its kind's form and
// its partner of the other kind follows (per revolution = per minute / |S|,
// 0 when S is 0; per minute = per revolution × |S|). The partner's value.
double FollowFeed(CDialogItems& d, int fromId, int toId, bool fromPerMinute, double speed);
// The milling feed fields 1056 (per minute) / 1057 (per revolution) and
// the plunge feeds 1058 / 1059: the partner of the changed one follows, and
// a changed XY feed fills the plunge fields still at 0 or less.
void CoupleMillingFeeds(CDialogItems& d, int id, double speed);

}  // namespace camforms
