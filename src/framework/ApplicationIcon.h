#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QIcon>

namespace zarnic {

// Name of the program's icon in the desktop's icon theme (the desktop entries' "Icon=").
inline constexpr const char *kApplicationIconName = "zarnic";

// The pixel sizes the icon is drawn at, smallest first.
const std::vector<int32_t> &ApplicationIconSizes();
// The PNG bytes of one drawn size; empty for a size that is not drawn.
std::string ApplicationIconPNG(int32_t ASize);
// Every drawn size in one icon; set as the application's window icon at start, before any
// window or the tray icon exists.
QIcon LoadApplicationIcon();

} // namespace zarnic
