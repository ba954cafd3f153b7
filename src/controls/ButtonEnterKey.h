#pragma once

namespace zarnic {

// From now on Enter and Return press the focused push or tool button in every window, as Space
// does, also where the window is no dialog or the button is not one a dialog's Enter goes to.
// Enter elsewhere keeps its own meaning. Installing twice changes nothing.
void InstallButtonEnterKeys();

} // namespace zarnic
