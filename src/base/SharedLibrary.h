#pragma once

#include <dlfcn.h>

namespace zarnic {

// A system library opened at its first use instead of being linked; it stays loaded.
class TSharedLibrary
{
public:
    explicit TSharedLibrary(const char *SoName) : m_handle(::dlopen(SoName, RTLD_NOW | RTLD_LOCAL))
    {
    }
    bool IsOpen() const { return m_handle != nullptr; }
    // Sets Function to the named symbol; false when the library or the symbol is missing.
    template <typename F>
    bool Resolve(const char *Name, F &Function) const
    {
        Function = m_handle ? reinterpret_cast<F>(::dlsym(m_handle, Name)) : nullptr;
        return Function != nullptr;
    }

private:
    void *m_handle;
};

} // namespace zarnic
