/*
 * Guesses the line break, field separator and quote of CSV text. DetectCSVParams fills empty
 * outputs with defaults, turns the caller's candidate lists into Candidates and then runs three
 * steps in a fixed order. The quote comes first because the later scans skip quoted text, and the
 * line break comes before the separator because separators are counted per line. The separator
 * step scores comma, semicolon, tab and bar on presence in every line, closeness to quotes, total
 * count and equal per-line counts. Scans test their limits only at fixed intervals and stop after
 * a bounded number of lines or quote events.
 */
#include "docs/QRLTextFiles.h"

#include <algorithm>
#include <array>

namespace zarnic {

namespace {

// Limits are tested only when the position passes a multiple of this many bytes, so a scan can run
// past a limit by up to this much input.
constexpr size_t kCheckEvery = 500;
// Once the count of quote opens and closes exceeds this, the quote scan returns at the next
// boundary.
constexpr int32_t kMaxQuoteEvents = 100;
// Bounds both the line-break scan and the rows of the per-line separator table.
constexpr int32_t kMaxLines = 25;

// The separators or line breaks that may stand at a position; a single value unless the caller
// gave two or more candidates.
struct Candidates
{
    TStrArray Items;

    // With fewer than two list entries Value decides: a single entry overwrites the caller's Value
    // through the reference, and an empty Value yields no candidates. With two or more entries the
    // list is used and Value is left alone.
    static Candidates of(std::string &Value, const TStrArray &List)
    {
        Candidates c;
        if (List.size() < 2) {
            if (List.size() == 1)
                Value = List[0];
            if (!Value.empty())
                c.Items.push_back(Value);
        } else {
            c.Items = List;
        }
        return c;
    }

    // Length of the candidate that matches at Pos, 0 when none does.
    size_t matchAt(std::string_view Text, size_t Pos) const
    {
        // The first candidate in list order wins, so with "\r" listed before "\r\n" a CRLF is
        // matched as length 1.
        for (const std::string &item : Items)
            if (!item.empty() && Text.compare(Pos, item.size(), item) == 0 &&
                Pos + item.size() <= Text.size())
                return item.size();
        return 0;
    }
};

// Counts single and double quotes that open a field (its first character after a boundary) or
// close one (the character just before a boundary or at the end).
struct QuoteCounts
{
    int32_t SOpen = 0, DOpen = 0, SClose = 0, DClose = 0;

    int32_t sum() const { return SOpen + DOpen + SClose + DClose; }
    void open(char C)
    {
        if (C == '\'')
            ++SOpen;
        else if (C == '"')
            ++DOpen;
    }
    void close(char C)
    {
        if (C == '\'')
            ++SClose;
        else if (C == '"')
            ++DClose;
    }
};

struct QuoteScan
{
    std::string_view Text;
    bool DetectLineBreak;
    bool DetectSeparator;
    const Candidates &LineBreaks;
    const Candidates &Separators;

    // While the separator is being detected, only comma, semicolon and bar count as separators
    // (tab does not); otherwise the given candidates do. Line breaks are likewise any CR or LF, or
    // the given candidates. Returns the match length, or 0.
    size_t boundaryAt(size_t Pos) const
    {
        const char c = Text[Pos];
        if (DetectSeparator) {
            if (c == ',' || c == ';' || c == '|')
                return 1;
        } else if (size_t n = Separators.matchAt(Text, Pos)) {
            return n;
        }
        if (DetectLineBreak)
            return c == '\r' || c == '\n' ? 1 : 0;
        return LineBreaks.matchAt(Text, Pos);
    }

    // E.g. 'a','b' with comma: the opening ' of each field counts as SOpen, the ' before the comma
    // and the final ' count as SClose, giving 2 and 2.
    QuoteCounts count() const
    {
        QuoteCounts q;
        bool afterBoundary = true;
        bool stopAtBoundary = false;
        size_t nextCheck = 0;
        size_t i = 0;
        while (i < Text.size()) {
            if (i >= nextCheck) {
                nextCheck += kCheckEvery;
                stopAtBoundary = stopAtBoundary || q.sum() > kMaxQuoteEvents;
            }
            if (const size_t n = boundaryAt(i)) {
                if (i > 0)
                    q.close(Text[i - 1]);
                if (stopAtBoundary)
                    return q;
                afterBoundary = true;
                i += n;
                continue;
            }
            if (afterBoundary)
                q.open(Text[i]);
            afterBoundary = false;
            ++i;
        }
        if (!afterBoundary)
            q.close(Text.back());
        return q;
    }
};

// A text of more than six characters that starts and ends with the same quote and has many
// quote-separator-quote triples is taken as fully quoted, trying the double quote first. Otherwise
// single quotes must both open and close fields. On an exact tie with double quotes, the text's
// last and first characters are counted once more, which favours whichever quote wraps the text. A
// single quote wins only when it leads in both opens and closes; otherwise Quote is left as it
// came in.
void detectQuote(std::string_view Text, bool DetectLineBreak, bool DetectSeparator,
                 const std::string &Separator, const Candidates &LineBreaks,
                 const Candidates &Separators, std::string &Quote)
{
    // An empty view lets IsFullyQuotedCSVText accept any of its four separators.
    const std::string_view testSeparator = DetectSeparator ? std::string_view() : Separator;
    for (char q : {'"', '\''}) {
        if (Text.size() > 6 && Text.front() == q && Text.back() == q &&
            IsFullyQuotedCSVText(Text, q, testSeparator)) {
            Quote = std::string(1, q);
            return;
        }
    }
    const QuoteScan scan{Text, DetectLineBreak, DetectSeparator, LineBreaks, Separators};
    QuoteCounts q = scan.count();
    if (q.SOpen == 0 || q.SClose == 0)
        return;
    if (q.SOpen == q.DOpen && q.SClose == q.DClose) {
        q.close(Text.back());
        q.open(Text.front());
    }
    if (q.DOpen < q.SOpen && q.DClose < q.SClose)
        Quote = "'";
}

// Length of the quote at Pos, 0 when it does not stand there.
size_t quoteAt(std::string_view Text, size_t Pos, std::string_view Quote)
{
    if (Quote.empty() || Text.compare(Pos, Quote.size(), Quote) != 0 ||
        Pos + Quote.size() > Text.size())
        return 0;
    return Quote.size();
}

// Counts CRLF, lone LF and lone CR outside quotes. The first kind found in that priority wins
// whatever the counts, so one CRLF among ten LFs still gives CRLF, and text without breaks also
// gives CRLF. An empty Quote turns off the quote tracking.
std::string detectLineBreak(std::string_view Text, std::string_view Quote)
{
    int32_t crlf = 0, lf = 0, cr = 0;
    bool inside = false;
    size_t nextCheck = 0;
    size_t i = 0;
    while (i < Text.size()) {
        if (i >= nextCheck) {
            nextCheck += kCheckEvery;
            if (crlf + lf + cr > kMaxLines)
                break;
        }
        if (const size_t n = quoteAt(Text, i, Quote)) {
            inside = !inside;
            i += n;
            continue;
        }
        if (!inside && Text[i] == '\r') {
            if (i + 1 < Text.size() && Text[i + 1] == '\n') {
                ++crlf;
                i += 2;
                continue;
            }
            ++cr;
        } else if (!inside && Text[i] == '\n') {
            ++lf;
        }
        ++i;
    }
    if (crlf > 0)
        return "\r\n";
    if (lf > 0)
        return "\n";
    if (cr > 0)
        return "\r";
    return "\r\n";
}

// Comma, semicolon, TAB and vertical bar, in the order of the counter table.
constexpr std::array<char, 4> kSeparatorKinds = {',', ';', '\t', '|'};

// Index into kSeparatorKinds, or -1 for any other character.
int separatorKind(char C)
{
    for (size_t k = 0; k < kSeparatorKinds.size(); ++k)
        if (kSeparatorKinds[k] == C)
            return static_cast<int>(k);
    return -1;
}

// PerLine[l][k] counts separator k on line l for the first kMaxLines lines. Adjacent[k] counts
// occurrences next to a quote over all lines, and Lines is the number of lines holding data.
struct SeparatorCounts
{
    std::array<std::array<int32_t, 4>, kMaxLines> PerLine{};
    std::array<int32_t, 4> Adjacent{};
    int32_t Lines = 0;
};

// Separators inside quotes are ignored. The scan stops at the break that would open line
// kMaxLines, so PerLine is never indexed past its end and later text is not counted.
SeparatorCounts countSeparators(std::string_view Text, std::string_view Quote,
                                const Candidates &LineBreaks)
{
    SeparatorCounts s;
    bool inside = false;
    int32_t line = 0;
    s.Lines = 1;
    size_t i = 0;
    while (i < Text.size()) {
        if (const size_t n = quoteAt(Text, i, Quote)) {
            inside = !inside;
            i += n;
            continue;
        }
        if (inside) {
            ++i;
            continue;
        }
        const int kind = separatorKind(Text[i]);
        if (kind >= 0) {
            ++s.PerLine[line][kind];
            // A separator directly after a closing quote and one directly before an opening quote
            // each add one, so "a","b" adds 2 for the comma.
            if (!Quote.empty()) {
                if (i > 0 && Text[i - 1] == Quote.back())
                    ++s.Adjacent[kind];
                if (i + 1 < Text.size() && Text[i + 1] == Quote.front())
                    ++s.Adjacent[kind];
            }
            ++i;
            continue;
        }
        if (const size_t n = LineBreaks.matchAt(Text, i)) {
            if (line + 1 >= kMaxLines)
                break;
            i += n;
            // A line break at the very end opens no further line.
            if (i < Text.size()) {
                ++line;
                s.Lines = line + 1;
            }
            continue;
        }
        ++i;
    }
    return s;
}

// E.g. lines "a;b,c", "d;e" and "f;g" with no quotes: only the semicolon is present on every line
// (+6), all adjacency is 0 so every kind gets 2, the semicolon has the highest total of 3 against
// 1 (+4), and it alone is regular (+2). That scores comma 2, semicolon 14, tab 2 and bar 2.
std::array<int32_t, 4> scoreSeparators(const SeparatorCounts &s)
{
    std::array<int32_t, 4> score{};
    std::array<bool, 4> present{};
    std::array<bool, 4> regular{};
    std::array<int32_t, 4> total{};
    int32_t presentCount = 0, regularCount = 0;
    for (size_t k = 0; k < 4; ++k) {
        present[k] = true;
        regular[k] = s.PerLine[0][k] > 0;
        for (int32_t l = 0; l < s.Lines; ++l) {
            total[k] += s.PerLine[l][k];
            present[k] = present[k] && s.PerLine[l][k] > 0;
            regular[k] = regular[k] && s.PerLine[l][k] == s.PerLine[0][k];
        }
        presentCount += present[k] ? 1 : 0;
        regularCount += regular[k] ? 1 : 0;
    }
    // Kinds present on every line share 6 points when one or two qualify (6 or 3 each); with none,
    // three or four, nobody scores here.
    if (presentCount == 1 || presentCount == 2)
        for (size_t k = 0; k < 4; ++k)
            score[k] += present[k] ? 6 / presentCount : 0;

    // If exactly one kind touches quotes it gets 5. Otherwise every kind at the maximum gets 2, so
    // with no quotes nearby all four tie on 2.
    const int32_t maxAdjacent = *std::max_element(s.Adjacent.begin(), s.Adjacent.end());
    const auto withAdjacent =
        std::count_if(s.Adjacent.begin(), s.Adjacent.end(), [](int32_t n) { return n > 0; });
    for (size_t k = 0; k < 4; ++k) {
        if (withAdjacent == 1)
            score[k] += s.Adjacent[k] > 0 ? 5 : 0;
        else
            score[k] += s.Adjacent[k] == maxAdjacent ? 2 : 0;
    }

    // A strictly larger total than every other kind earns 4; a tie at the top earns nothing.
    for (size_t k = 0; k < 4; ++k) {
        bool highest = true;
        for (size_t o = 0; o < 4; ++o)
            highest = highest && (o == k || total[k] > total[o]);
        score[k] += highest ? 4 : 0;
    }

    // The same nonzero count on every line earns 2, split between one or two such kinds, and only
    // when more than one line was seen.
    if (s.Lines > 1 && (regularCount == 1 || regularCount == 2))
        for (size_t k = 0; k < 4; ++k)
            score[k] += regular[k] ? 2 / regularCount : 0;
    return score;
}

// A unique top score picks its character. A tie that includes comma or semicolon returns the
// regional default, so a comma–tab tie gives ";" under a comma decimal separator; otherwise tab is
// preferred to bar.
std::string decideSeparator(const std::array<int32_t, 4> &Score)
{
    const int32_t best = *std::max_element(Score.begin(), Score.end());
    const auto bestCount = std::count(Score.begin(), Score.end(), best);
    if (bestCount == 1)
        for (size_t k = 0; k < 4; ++k)
            if (Score[k] == best)
                return std::string(1, kSeparatorKinds[k]);
    if (Score[0] == best || Score[1] == best)
        return SystemCSVSeparator();
    return Score[2] == best ? "\t" : "|";
}

} // namespace

// Returns false only for empty Text, after the defaults have been written. Outputs whose flag is
// off keep the caller's value, except that Candidates::of overwrites LineBreak or Separator when
// its list has exactly one entry.
bool DetectCSVParams(std::string_view Text, bool DetectLineBreak, bool DetectSeparator,
                     bool DetectQuote, std::string &LineBreak, std::string &Separator,
                     std::string &Quote, const TStrArray &LineBreaks, const TStrArray &Separators)
{
    if (DetectLineBreak && LineBreak.empty())
        LineBreak = "\r\n";
    if (DetectSeparator && Separator.empty())
        Separator = SystemCSVSeparator();
    if (DetectQuote && Quote.empty())
        Quote = "\"";
    if (Text.empty())
        return false;

    const Candidates lineBreaks = Candidates::of(LineBreak, LineBreaks);
    const Candidates separators = Candidates::of(Separator, Separators);

    // Without any single quote in the text the quote step is skipped and Quote keeps its current
    // value.
    if (DetectQuote && Text.find('\'') != std::string_view::npos)
        detectQuote(Text, DetectLineBreak, DetectSeparator, Separator, lineBreaks, separators,
                    Quote);
    // The quote just decided is used, so breaks inside quoted fields are not counted.
    if (DetectLineBreak)
        LineBreak = detectLineBreak(Text, Quote);
    if (DetectSeparator) {
        // Two or more line-break candidates end lines directly; otherwise the single line break is
        // used, and an empty one leaves all text on one line.
        const Candidates lineEnds =
            lineBreaks.Items.size() >= 2 ? lineBreaks : Candidates::of(LineBreak, {});
        Separator = decideSeparator(scoreSeparators(countSeparators(Text, Quote, lineEnds)));
    }
    return true;
}

// Succeeds when quote-separator-quote triples exceed an allowance of length/20, at least 5 and
// fixed at 25 from 501 characters on; e.g. 200 characters need more than 10 and 60 characters more
// than 5. A given Separator is compared by its first character only, and counting stops once the
// allowance is passed.
bool IsFullyQuotedCSVText(std::string_view Text, char QuoteChar, std::string_view Separator)
{
    const size_t len = Text.size();
    if (len <= 6 || Text.front() != QuoteChar || Text.back() != QuoteChar)
        return false;
    const size_t allowance = len >= 501 ? 25 : std::max<size_t>(len / 20, 5);
    auto isSeparator = [&](char C) {
        if (Separator.empty())
            return C == '\t' || C == ',' || C == ';' || C == '|';
        return C == Separator.front();
    };
    size_t count = 0;
    // From the third character up to the third-last, 0-based 2 .. len - 3.
    for (size_t i = 2; i + 3 <= len && count <= allowance;) {
        if (isSeparator(Text[i]) && Text[i - 1] == QuoteChar && Text[i + 1] == QuoteChar) {
            ++count;
            // Moving to the quote after the separator means that quote is not tested as a
            // separator, so one triple is counted once.
            i += 2;
        } else {
            ++i;
        }
    }
    return count > allowance;
}

} // namespace zarnic
