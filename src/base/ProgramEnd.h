#pragma once

// The program was told to end (a signal from the desktop, a quit): work that can take long, a
// copy, a download, reading a large file, looks at this and stops, leaving nothing half made.
namespace zarnic {

// Safe to call from a signal handler.
void RequestProgramEnd() noexcept;
bool ProgramEndRequested() noexcept;

} // namespace zarnic
