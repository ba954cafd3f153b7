#pragma once

class QWidget;

namespace zarnic {

// Makes the window no larger than the work area of its screen (the layout takes the height
// from the fields that can give it up, down to their minimum) and moves it inside that area,
// frame and title bar included.
void FitWindowToWorkArea(QWidget *AWindow);

// The width the window needs for the window manager to show its whole title, no more than
// the work area of its screen gives: the title as Qt hands it on, in the bold title font, and
// room for the title bar's buttons on either side.
int CaptionWidth(const QWidget *AWindow);

// From now on every window the program shows stands above the window it belongs to: it is
// made transient for that window, which keeps it in its owner's layer. Every window is also
// fitted to its screen as it opens, and a message box made as wide as its title needs.
// Installing twice changes nothing.
void InstallWindowPlacementRules();

// Gives every open window the stay-on-top state of its owner, after an owner's state was
// switched while it was open.
void FollowOwnersStayOnTop();

} // namespace zarnic
