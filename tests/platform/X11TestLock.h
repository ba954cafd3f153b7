#pragma once

#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zarnic::testing {

// Tests that type through XTest or switch the layout share one X server; ctest runs them in
// parallel processes, so each holds this lock while it touches the keyboard.
class X11TestLock
{
public:
    X11TestLock()
    {
        const char *display = std::getenv("DISPLAY");
        std::string name = "/tmp/zarnic-x11-keyboard-";
        for (const char *p = display ? display : ""; *p; ++p)
            name += (*p == '/' ? '_' : *p);
        m_fd = ::open((name + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd >= 0)
            ::flock(m_fd, LOCK_EX);
    }
    ~X11TestLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    X11TestLock(const X11TestLock &) = delete;
    X11TestLock &operator=(const X11TestLock &) = delete;

private:
    int m_fd = -1;
};

} // namespace zarnic::testing
