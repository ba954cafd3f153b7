#pragma once

#include <functional>
#include <iostream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace zarnic::testing {

// What Body gave and wrote on standard error, run in a process of its own: the program's end,
// once asked for, stays asked for.
struct EndedRun
{
    std::string result;
    std::string errors;
};

inline std::string ReadAllOf(int fd)
{
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    ::close(fd);
    return text;
}

inline EndedRun RunWhereTheProgramEnds(const std::function<std::string()> &Body)
{
    int result[2], errors[2];
    if (::pipe(result) != 0 || ::pipe(errors) != 0)
        return {"no pipe", ""};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(errors[1], STDERR_FILENO);
        const std::string text = Body();
        std::cerr.flush();
        [[maybe_unused]] const ssize_t n = ::write(result[1], text.data(), text.size());
        ::_exit(0);
    }
    ::close(result[1]);
    ::close(errors[1]);
    EndedRun run{ReadAllOf(result[0]), ReadAllOf(errors[0])};
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        run.result += " (ended badly)";
    return run;
}

} // namespace zarnic::testing
