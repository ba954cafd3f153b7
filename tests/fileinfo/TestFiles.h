#pragma once

#include "../docs/TempFolder.h"

#include <fstream>
#include <sstream>
#include <string>

namespace zarnic::testing {

// Files written into a temporary folder that is removed with the object.
class WrittenFiles
{
public:
    std::string write(const std::string &Name, const std::string &Bytes)
    {
        const std::string path = m_folder.path(Name);
        std::ofstream(path, std::ios::binary) << Bytes;
        return path;
    }

private:
    TempFolder m_folder;
};

// The "title|artist|album" column of a reference values file; "-" stands for an empty text.
inline void SplitReferenceTags(const std::string &Tags, std::string &Title, std::string &Artist,
                               std::string &Album)
{
    std::istringstream parts(Tags);
    std::getline(parts, Title, '|');
    std::getline(parts, Artist, '|');
    std::getline(parts, Album, '|');
    for (std::string *text : {&Title, &Artist, &Album}) {
        if (*text == "-")
            text->clear();
    }
}

} // namespace zarnic::testing
