#include "platform/posix/ProcFileWriters.h"

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace zarnic {

namespace {

namespace fs = std::filesystem;

bool writeFlags(const fs::path &fdInfo)
{
    std::ifstream info(fdInfo);
    std::string key;
    unsigned long flags = 0;
    while (info >> key)
        if (key == "flags:") {
            info >> std::oct >> flags;
            break;
        }
    return (flags & O_ACCMODE) == O_WRONLY || (flags & O_ACCMODE) == O_RDWR;
}

std::string programName(const fs::path &process)
{
    std::ifstream comm(process / "comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

} // namespace

std::vector<TFileWriter> ProcFileWriters(const std::string &FileName)
{
    std::vector<TFileWriter> writers;
    std::error_code error;
    const std::string wanted = fs::canonical(FileName, error).string();
    if (error)
        return writers;
    // Never a stat through a descriptor: that would ask each file's own file system, and one
    // that stopped answering (a network share another process has open) would hold the look.
    std::string link(wanted.size() + 1, '\0');
    for (fs::directory_iterator proc("/proc", error), end; !error && proc != end;
         proc.increment(error)) {
        const std::string pid = proc->path().filename().string();
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::error_code fdError;
        for (fs::directory_iterator fd(proc->path() / "fd", fdError), fdEnd;
             !fdError && fd != fdEnd; fd.increment(fdError)) {
            const ssize_t length = ::readlink(fd->path().c_str(), link.data(), link.size());
            if (length != ssize_t(wanted.size()) || link.compare(0, wanted.size(), wanted) != 0)
                continue;
            if (!writeFlags(proc->path() / "fdinfo" / fd->path().filename()))
                continue;
            writers.push_back(TFileWriter{std::stoll(pid), programName(proc->path())});
            break;
        }
    }
    return writers;
}

TOpenForWriting FileOpenForWriting(const std::string &FileName)
{
    // Not waiting: a lease someone else holds would hold the open until its holder gives it up.
    const int fd = ::open(FileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return TOpenForWriting::Unknown;
    // While the lease is held, a writer that opens the file waits for it (one that opens
    // without waiting is refused) and the kernel signals us: SIGIO would end the program,
    // SIGURG is ignored unless handled. The lease goes at once, so the writer waits
    // microseconds.
    TOpenForWriting answer = TOpenForWriting::Unknown;
    if (::fcntl(fd, F_SETSIG, SIGURG) == 0) {
        if (::fcntl(fd, F_SETLEASE, F_RDLCK) == 0) {
            ::fcntl(fd, F_SETLEASE, F_UNLCK);
            answer = TOpenForWriting::No;
        } else if (errno == EAGAIN) {
            answer = TOpenForWriting::Yes;
        }
    }
    ::close(fd);
    return answer;
}

} // namespace zarnic
