#pragma once

#include <string>

// The program was told to end (a signal from the desktop, a quit): work that can take long, a
// copy, a download, reading a large file, looks at this and stops, leaving nothing half made.
namespace zarnic {

// Safe to call from a signal handler.
void RequestProgramEnd() noexcept;
bool ProgramEndRequested() noexcept;

// A file the program is writing and would leave half made: an end that cannot wait for the
// writer (a second signal, an exit from elsewhere) removes it. Held while the file is written.
class TEndTemporaryFile
{
public:
    explicit TEndTemporaryFile(std::string Name);
    ~TEndTemporaryFile();
    TEndTemporaryFile(const TEndTemporaryFile &) = delete;
    TEndTemporaryFile &operator=(const TEndTemporaryFile &) = delete;

private:
    std::string m_name;
};

// Removes every file held above; also done at the process's exit.
void RemoveEndTemporaryFiles() noexcept;

} // namespace zarnic
