/*
 * Gives each test its own temporary folder and points XDG_CONFIG_HOME into it. TearDown restores
 * the previous value and removes the folder, and small helpers build paths below the root and
 * write, read or probe files there.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace zarnic::testing {

// A fresh XDG_CONFIG_HOME for each test, removed afterwards.
class SettingsTestHome : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so after the call pattern holds the created
        // folder's path.
        char pattern[] = "/tmp/zarnic-settings-XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern));
        m_root = pattern;
        if (const char *old = std::getenv("XDG_CONFIG_HOME"))
            m_oldConfigHome = old;
        setenv("XDG_CONFIG_HOME", (m_root + "/config").c_str(), 1);
    }
    void TearDown() override
    {
        // An empty previous value is treated like an absent one and restored as unset.
        if (m_oldConfigHome.empty())
            unsetenv("XDG_CONFIG_HOME");
        else
            setenv("XDG_CONFIG_HOME", m_oldConfigHome.c_str(), 1);
        std::error_code error;
        std::filesystem::remove_all(m_root, error);
    }

    std::string userDir(const std::string &AProgName) const
    {
        // For example, userDir("Foo") gives the root followed by /config/Morvane/Foo/.
        return m_root + "/config/Morvane/" + AProgName + "/";
    }
    std::string path(const std::string &AName) const { return m_root + "/" + AName; }

    static void writeFile(const std::string &APath, const std::string &AText)
    {
        std::filesystem::create_directories(std::filesystem::path(APath).parent_path());
        std::ofstream(APath, std::ios::binary) << AText;
    }
    static std::string readFile(const std::string &APath)
    {
        std::ifstream in(APath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static bool exists(const std::string &APath)
    {
        std::error_code error;
        return std::filesystem::exists(APath, error);
    }

    std::string m_root;
    std::string m_oldConfigHome;
};

} // namespace zarnic::testing
