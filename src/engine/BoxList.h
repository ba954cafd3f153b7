#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zarnic::QRLHotKeyActions {

// The lines of a list that one box shows: with the box's own lead, closing text and OK button
// they fit a screen of 768 pixels.
inline constexpr size_t kBoxListLines = 24;

// A box's list of files or HotKeys cut to a screenful, since a box taller than the screen hides
// its OK button. What is cut is only counted, never built, so the box comes at once however
// long the list is; the text then says how many more there are.
class TBoxList
{
public:
    // MoreEntries and MoreNames end the list and an entry's names that were cut; "<N>" how many.
    TBoxList(std::string MoreEntries, std::string MoreNames, bool BlankBetween = true,
             size_t Lines = kBoxListLines);

    // A lead over the entries added after it, shown with the first of them.
    void Lead(std::string_view Text);
    // One entry: its head (a file, with why), then the names under it, each after a line break.
    void Add(std::string_view Head, std::string_view Names = {});
    bool Full() const;
    // Counts entries that are not even offered.
    void AddMore(size_t Count) { m_moreEntries += Count; }
    // What is shown, then how many entries were left out.
    std::string Text() const;

private:
    void line(std::string_view text);
    void breakBefore(bool blank);

    std::string m_moreEntriesText, m_moreNamesText;
    bool m_blankBetween;
    size_t m_lines;
    size_t m_used = 0;
    size_t m_moreEntries = 0;
    std::string m_lead;
    std::string m_text;
    bool m_afterLead = false;
};

} // namespace zarnic::QRLHotKeyActions
