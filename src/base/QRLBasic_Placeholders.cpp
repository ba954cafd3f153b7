#include "base/QRLBasic.h"

#include "base/Utf8.h"

#include <cstring>

namespace zarnic {

namespace {

constexpr char kMark = '%';

bool isMark(std::string_view piece)
{
    return piece.size() == 1 && piece[0] == kMark;
}

// The text between two marks against a name, as the upper-case form of the whole text would
// compare: "ı" and "ſ" are the only characters that upper-case to an ASCII letter, each from
// two bytes, so no longer text can match.
bool sameUpper(std::string_view segment, std::string_view name)
{
    if (segment.size() < name.size() || segment.size() > 2 * name.size())
        return false;
    bool ascii = true;
    for (char c : segment)
        ascii &= static_cast<unsigned char>(c) < 0x80;
    if (!ascii)
        return utf8::UpperCase(segment) == name;
    if (segment.size() != name.size())
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = segment[i];
        if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c) != name[i])
            return false;
    }
    return true;
}

// The text flows through one stage per step as pieces, each either one mark or a run without
// a mark, all of them views into the text or into a value. A stage holds back a mark and what
// follows it until the next mark tells whether they form its name. Pieces that still point
// into the text where the result has got to are not copied.
class Pass
{
public:
    Pass(std::string_view text, std::vector<TPlaceholderStep> &steps, std::string &result)
        : m_text(text), m_steps(steps), m_stages(steps.size()), m_result(result)
    {
    }

    bool run()
    {
        size_t pos = 0;
        while (pos < m_text.size()) {
            const void *mark = std::memchr(m_text.data() + pos, kMark, m_text.size() - pos);
            const size_t end =
                mark ? static_cast<size_t>(static_cast<const char *>(mark) - m_text.data())
                     : m_text.size();
            if (end > pos)
                take(0, m_text.substr(pos, end - pos));
            if (!mark)
                break;
            take(0, m_text.substr(end, 1));
            pos = end + 1;
        }
        for (size_t i = 0; i < m_stages.size(); ++i)
            release(i);
        if (!m_diverged && m_same == m_text.size())
            return false;
        if (!m_diverged)
            m_result.assign(m_text.substr(0, m_same));
        return true;
    }

private:
    struct Stage
    {
        bool open = false;
        std::vector<std::string_view> held; // the opening mark, then the text after it
        size_t segmentSize = 0;
        bool valueKnown = false;
        std::string value;
        std::vector<std::string_view> valuePieces;
    };

    void take(size_t i, std::string_view piece)
    {
        if (i == m_stages.size())
            return sink(piece);
        Stage &s = m_stages[i];
        if (!s.open) {
            if (isMark(piece))
                hold(s, piece);
            else
                take(i + 1, piece);
            return;
        }
        const std::string_view name = nameOf(i);
        if (!isMark(piece)) {
            s.held.push_back(piece);
            s.segmentSize += piece.size();
            if (s.segmentSize > 2 * name.size())
                release(i);
            return;
        }
        TPlaceholderStep &step = m_steps[i];
        const bool match = matches(s, name);
        step.Found |= match;
        if (!match || !step.Value) {
            // The closing mark may open the next occurrence.
            release(i);
            hold(s, piece);
            return;
        }
        s.open = false;
        s.held.clear();
        if (!s.valueKnown)
            learnValue(s, step);
        for (std::string_view v : s.valuePieces)
            take(i + 1, v);
    }

    std::string_view nameOf(size_t i) const
    {
        const std::string_view name = m_steps[i].Name;
        return name.size() >= 2 ? name.substr(1, name.size() - 2) : std::string_view();
    }

    static void hold(Stage &s, std::string_view mark)
    {
        s.open = true;
        s.held.assign(1, mark);
        s.segmentSize = 0;
    }

    static bool matches(const Stage &s, std::string_view name)
    {
        if (name.empty() || s.segmentSize < name.size() || s.segmentSize > 2 * name.size())
            return false;
        std::string segment;
        for (size_t k = 1; k < s.held.size(); ++k)
            segment += s.held[k];
        return sameUpper(segment, name);
    }

    static void learnValue(Stage &s, const TPlaceholderStep &step)
    {
        s.valueKnown = true;
        s.value = step.Value();
        const std::string_view value = s.value;
        size_t pos = 0;
        while (pos < value.size()) {
            const size_t mark = value.find(kMark, pos);
            const size_t end = mark == std::string_view::npos ? value.size() : mark;
            if (end > pos)
                s.valuePieces.push_back(value.substr(pos, end - pos));
            if (mark == std::string_view::npos)
                break;
            s.valuePieces.push_back(value.substr(mark, 1));
            pos = mark + 1;
        }
    }

    // Lets what stage i holds go on unchanged; the stages after it never reach back.
    void release(size_t i)
    {
        Stage &s = m_stages[i];
        if (!s.open)
            return;
        s.open = false;
        for (std::string_view piece : s.held)
            take(i + 1, piece);
        s.held.clear();
    }

    void sink(std::string_view piece)
    {
        if (!m_diverged) {
            if (piece.data() == m_text.data() + m_same) {
                m_same += piece.size();
                return;
            }
            m_diverged = true;
            // Room for values longer than their names; pages never written stay unused.
            m_result.clear();
            m_result.reserve(m_text.size() + m_text.size() / 4 + 256);
            m_result.append(m_text.substr(0, m_same));
        }
        m_result.append(piece);
    }

    std::string_view m_text;
    std::vector<TPlaceholderStep> &m_steps;
    std::vector<Stage> m_stages;
    std::string &m_result;
    bool m_diverged = false;
    size_t m_same = 0; // bytes of the result that are the text's first bytes, not yet copied
};

} // namespace

bool ReplacePlaceholdersInTurn(std::string_view Text, std::vector<TPlaceholderStep> &Steps,
                               std::string &Result)
{
    if (Steps.empty() || Text.find(kMark) == std::string_view::npos)
        return false;
    return Pass(Text, Steps, Result).run();
}

} // namespace zarnic
