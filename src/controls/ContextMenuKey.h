#pragma once

namespace zarnic {

// From now on Shift+F10 opens the context menu wherever the context-menu key does: the focused
// control gets that key's press first (views that open their menu on it do so), then the
// context-menu event the key brings, at its text cursor or current row. Installing twice
// changes nothing.
void InstallContextMenuKeys();

} // namespace zarnic
