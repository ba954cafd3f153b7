#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zarnic {

class ByteSource;

// One file described as a text file. Non-text content is marked by Encoding 5 and
// LineBreak 4. No exception leaves the reader: a file that cannot be read gives a cleared
// record with FileName set and ReadFile False.
class TTextInfo final
{
public:
    explicit TTextInfo(const std::string &AFileName = {});

    void Clear();
    bool ReadFile(const std::string &AFileName);
    // The same analysis on bytes already in memory.
    bool ReadSource(ByteSource &Source);
    bool AnalyzeText(std::string_view Text);

    std::string EncodingAsStr() const;
    std::string LineBreakAsStr() const;
    std::string LineBreakAsISOStr() const;

    uint32_t Encoding = 0;
    uint32_t LineBreak = 0;
    std::string FileName;
    int32_t Lines = 0;
    int32_t Chars = 0;
    int32_t Words = 0;
    bool BOM = false;
    int32_t Tag = 0;
    std::string FirstChars;

private:
    bool markBinary();
};

} // namespace zarnic
