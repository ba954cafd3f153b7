#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include <unistd.h>

namespace zarnic::testing {

// Every XDG folder (and HOME) of a test in a fresh temporary folder, so that nothing a test
// writes or reads belongs to the real user or the machine. Restored and removed afterwards.
class XdgTestHome : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zarnic-xdg-XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern));
        m_root = pattern;
        const std::map<std::string, std::string> folders = {
            {"HOME", "/home"},
            {"XDG_CONFIG_HOME", "/config"},
            {"XDG_DATA_HOME", "/data"},
            {"XDG_CONFIG_DIRS", "/etc-xdg"},
            {"XDG_DATA_DIRS", "/usr-share"}};
        for (const auto &[name, folder] : folders) {
            const char *old = std::getenv(name.c_str());
            m_old[name] = old ? std::optional<std::string>(old) : std::nullopt;
            std::filesystem::create_directories(m_root + folder);
            setenv(name.c_str(), (m_root + folder).c_str(), 1);
        }
    }
    void TearDown() override
    {
        for (const auto &[name, value] : m_old)
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        std::error_code error;
        std::filesystem::remove_all(m_root, error);
    }

    std::string path(const std::string &ARelative) const { return m_root + "/" + ARelative; }

    static std::string readFile(const std::string &AFileName)
    {
        std::ifstream file(AFileName, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    static void writeFile(const std::string &AFileName, const std::string &AText)
    {
        std::filesystem::create_directories(std::filesystem::path(AFileName).parent_path());
        std::ofstream(AFileName, std::ios::binary) << AText;
    }
    // A program file in a folder whose name holds a blank, "%" and a non-ASCII letter.
    std::string makeProgram() const
    {
        const std::string program = m_root + "/my tools 100% für/zarnic";
        writeFile(program, "#!/bin/sh\n");
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        return program;
    }

    std::string m_root;
    std::map<std::string, std::optional<std::string>> m_old;
};

} // namespace zarnic::testing
