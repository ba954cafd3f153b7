/*
 * Defines RunActionList to run nothing and report false for every list.
 */
#include "engine/QRLHotKeyActions.h"

namespace zarnic::QRLHotKeyActions {

bool THotKeyActionsObj::RunActionList(const THotKeyActionListRec &)
{
    return false;
}

} // namespace zarnic::QRLHotKeyActions
