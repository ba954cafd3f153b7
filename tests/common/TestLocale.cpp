#include <cstdlib>

// Tests compare the program's English words and the system's English error texts, and the
// programs they start inherit the environment: every test runs in the C locale whatever the
// machine's. A test that needs another locale sets it itself. Set before main, so before any
// setlocale(LC_ALL, "") of the toolkit reads it.
namespace {
const bool kCLocale = [] {
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::unsetenv("LANGUAGE");
    return true;
}();
} // namespace
