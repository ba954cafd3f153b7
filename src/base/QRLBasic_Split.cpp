/*
 * Splits text into string arrays by a delimiter string, a single byte, a two-byte pair, a byte
 * set, line breaks, UTF-8 characters or fixed-size character chunks, with two-level and integer
 * variants built on top. Explode picks a splitter by delimiter length and text size. The delimiter
 * splitters cut at non-overlapping matches from left to right, keep empty pieces, and append to
 * the caller's array rather than replacing it. Character-aware routines step through the text with
 * utf8::Decode. WrapLines reuses WrapText and ExplodeLines from the text routines.
 */
#include "base/QRLBasic.h"

#include "base/Utf8.h"

#include <cstdlib>

namespace zarnic {

namespace {

int32_t lengthOf(const TStrArray &arr)
{
    return static_cast<int32_t>(arr.size());
}

// Non-overlapping occurrences, left to right, each wholly inside the text.
int32_t splitAtEvery(TStrArray &arr, std::string_view delimiter, std::string_view text)
{
    size_t from = 0;
    size_t pos = text.find(delimiter);
    while (pos != std::string_view::npos) {
        arr.emplace_back(text.substr(from, pos - from));
        // Resuming after the whole delimiter keeps matches from overlapping: "aaa" split at "aa"
        // gives "" and "a".
        from = pos + delimiter.size();
        pos = text.find(delimiter, from);
    }
    arr.emplace_back(text.substr(from));
    // Returns the length of the whole array, not the number of pieces added, so entries from
    // before the call count too; "a--b--" split at "--" appends "a", "b" and "".
    return lengthOf(arr);
}

size_t countCharacters(std::string_view text)
{
    size_t count = 0;
    // Each step advances by the decoded character's byte length, so the count is of code points,
    // not bytes.
    for (size_t i = 0; i < text.size(); i += utf8::Decode(text, i).Length)
        ++count;
    return count;
}

// Byte offsets of every character start, plus the end of the text.
std::vector<size_t> characterBounds(std::string_view text)
{
    std::vector<size_t> bounds;
    bounds.reserve(text.size() + 1);
    for (size_t i = 0; i < text.size(); i += utf8::Decode(text, i).Length)
        bounds.push_back(i);
    // The closing entry lets a range of characters [k, m) be cut as bytes [bounds[k], bounds[m]);
    // for "aé" the bounds are 0, 1 and 3.
    bounds.push_back(text.size());
    return bounds;
}

} // namespace

int32_t Explode(TStrArray &Arr, std::string_view Delimiter, std::string_view Text)
{
    // Empty text or an empty delimiter is not split; the text goes to AppendStr unchanged.
    if (Text.empty() || Delimiter.empty())
        return AppendStr(Arr, std::string(Text));
    if (Delimiter.size() == 1)
        return ExplodeByChar(Arr, Delimiter[0], Text);
    if (Delimiter.size() == 2)
        return ExplodeByTwoChars(Arr, Delimiter, Text);
    // Both ExplodeUTF8Chars and ExplodeByPos end in splitAtEvery with the same arguments, so this
    // branch changes the route and not the pieces produced.
    if (Text.size() >= 20000 && countCharacters(Delimiter) <= 2)
        return ExplodeUTF8Chars(Arr, Delimiter, Text);
    return ExplodeByPos(Arr, Delimiter, Text);
}

int32_t ExplodeByChar(TStrArray &Arr, char Delimiter, std::string_view Text)
{
    if (Text.empty())
        return AppendStr(Arr, std::string());
    size_t from = 0;
    for (size_t i = 0; i < Text.size(); ++i) {
        // Bytes are compared, not characters.
        if (Text[i] == Delimiter) {
            Arr.emplace_back(Text.substr(from, i - from));
            from = i + 1;
        }
    }
    Arr.emplace_back(Text.substr(from));
    return lengthOf(Arr);
}

int32_t ExplodeByTwoChars(TStrArray &Arr, std::string_view Delimiter, std::string_view Text)
{
    // Any other delimiter length is sent back through Explode.
    if (Delimiter.size() != 2)
        return Explode(Arr, Delimiter, Text);
    const char d0 = Delimiter[0];
    const char d1 = Delimiter[1];
    size_t from = 0;
    size_t i = 0;
    // The scan stops one byte before the end because a match needs two bytes; after a match it
    // jumps past both, so "aaa" at "aa" gives "" and "a", as splitAtEvery does.
    while (i + 1 < Text.size()) {
        if (Text[i] == d0 && Text[i + 1] == d1) {
            Arr.emplace_back(Text.substr(from, i - from));
            i += 2;
            from = i;
        } else {
            ++i;
        }
    }
    Arr.emplace_back(Text.substr(from));
    return lengthOf(Arr);
}

// Compares at every byte position rather than only at character starts, so that text with
// stray bytes or NULs splits exactly as a plain byte search would; the delimiter has at most
// eight bytes here, so the pass stays linear.
int32_t ExplodeUTF8Chars(TStrArray &Arr, std::string_view Delimiter, std::string_view Text)
{
    if (Text.empty() || Delimiter.empty())
        return AppendStr(Arr, std::string(Text));
    return splitAtEvery(Arr, Delimiter, Text);
}

int32_t ExplodeByPos(TStrArray &Arr, std::string_view Delimiter, std::string_view Text)
{
    if (Text.empty() || Delimiter.empty())
        return AppendStr(Arr, std::string(Text));
    return splitAtEvery(Arr, Delimiter, Text);
}

int32_t ExplodeLines(TStrArray &Arr, std::string_view Text)
{
    // CRLF is tested first, so any CRLF in the text makes it the only separator and bare LFs stay
    // inside pieces: "a\r\nb\nc" gives "a" and "b\nc".
    if (Text.find("\r\n") != std::string_view::npos)
        return ExplodeByTwoChars(Arr, "\r\n", Text);
    if (Text.find('\n') != std::string_view::npos)
        return ExplodeByChar(Arr, '\n', Text);
    if (Text.find('\r') != std::string_view::npos)
        return ExplodeByChar(Arr, '\r', Text);
    return AppendStr(Arr, std::string(Text));
}

int32_t ExplodeByCharSet(TStrArray &Arr, const TCharSet &CharSet, std::string_view Text)
{
    if (Text.empty())
        return AppendStr(Arr, std::string());
    size_t from = 0;
    for (size_t i = 0; i < Text.size(); ++i) {
        // The cast makes bytes of 0x80 and above index set entries 128 to 255 rather than going
        // negative.
        if (CharSet.test(static_cast<unsigned char>(Text[i]))) {
            Arr.emplace_back(Text.substr(from, i - from));
            from = i + 1;
        }
    }
    Arr.emplace_back(Text.substr(from));
    return lengthOf(Arr);
}

int32_t ExplodeToIntArray(TIntArray &IntArr, std::string_view Delimiter, std::string_view Text)
{
    TStrArray parts;
    // Pieces that are empty after trimming or that fail TryStrToIntEx are skipped silently; with
    // "," the text "1, x, 3" adds 1 and 3 and returns 2, the count added rather than the array
    // length.
    Explode(parts, Delimiter, Text);
    int32_t appended = 0;
    for (const std::string &part : parts) {
        const std::string_view item = TrimmedView(part);
        int32_t value = 0;
        if (!item.empty() && TryStrToIntEx(item, value)) {
            IntArr.push_back(value);
            ++appended;
        }
    }
    return appended;
}

int32_t SplitIntoCharacters(TStrArray &Arr, std::string_view Text)
{
    if (Text.empty())
        return AppendStr(Arr, std::string());
    const size_t before = Arr.size();
    for (size_t i = 0; i < Text.size();) {
        const utf8::DecodedChar c = utf8::Decode(Text, i);
        i += c.Length;
        // NUL characters are dropped.
        if (c.CodePoint == 0)
            continue;
        // A combining mark is added to the element pushed just before it, but only if this call
        // pushed one; a leading mark becomes its own element. "e" followed by U+0301 and then "x"
        // gives two elements.
        if (c.CodePoint >= 0x300 && IsCombiningMark(c.CodePoint) && Arr.size() > before)
            utf8::Encode(c.CodePoint, Arr.back());
        else
            Arr.push_back(utf8::Encode(c.CodePoint));
    }
    // Returns only the number of elements this call added.
    return static_cast<int32_t>(Arr.size() - before);
}

void SplitIntoChunks(std::string_view Text, TStrArray &Arr, int32_t ChunkChars)
{
    if (ChunkChars == 0) {
        Arr.emplace_back(Text);
        return;
    }
    // The sign picks the alignment and the magnitude the chunk size in characters; widening before
    // llabs keeps the INT32_MIN case in range.
    const size_t n = static_cast<size_t>(std::llabs(static_cast<long long>(ChunkChars)));
    const std::vector<size_t> bounds = characterBounds(Text);
    const size_t length = bounds.size() - 1;
    // No split is needed when one chunk would hold everything, and this also covers empty text.
    if (n >= length) {
        Arr.emplace_back(Text);
        return;
    }
    size_t from = 0; // in characters
    // A negative size lines the chunks up against the end, so the short piece comes first: 7
    // characters at -3 give 1, 3, 3, while at 3 they give 3, 3, 1.
    if (ChunkChars < 0 && length % n != 0) {
        from = length % n;
        Arr.emplace_back(Text.substr(0, bounds[from]));
    }
    while (from < length) {
        const size_t to = std::min(from + n, length);
        Arr.emplace_back(Text.substr(bounds[from], bounds[to] - bounds[from]));
        from = to;
    }
}

void SplitIntoChunks2D(std::string_view Text, TStrArray2D &Arr2D, int32_t RowChars,
                       int32_t CellChars)
{
    TStrArray rows;
    SplitIntoChunks(Text, rows, RowChars);
    // Arr2D is replaced, with one row per chunk of RowChars, and each row is then cut into cells.
    Arr2D.assign(rows.size(), TStrArray());
    for (size_t i = 0; i < rows.size(); ++i)
        SplitIntoChunks(rows[i], Arr2D[i], CellChars);
}

void WrapLines(int32_t MaxChars, const TCharSet &BreakChars, TStrArray &Result,
               const TStrArray &Lines)
{
    // Result may be the very array that holds the lines.
    TStrArray copy;
    // Copying first matters because Result is cleared before any line is read.
    if (&Result == &Lines)
        copy = Lines;
    const TStrArray &source = &Result == &Lines ? copy : Lines;
    Result.clear();
    for (const std::string &line : source) {
        // Lines longer than MaxChars characters, or already holding CRLF, are wrapped with CRLF
        // and split back into lines, so one input line can yield several entries; other lines pass
        // through unchanged.
        if (UTF8CharCount(line) > MaxChars || line.find("\r\n") != std::string::npos)
            ExplodeLines(Result, WrapText(line, MaxChars, BreakChars, "\r\n"));
        else
            Result.push_back(line);
    }
}

int32_t Explode2D(TStrArray2D &Arr2D, std::string_view Text, std::string_view RowDelimiter,
                  std::string_view ColDelimiter)
{
    TStrArray rows;
    Explode(rows, RowDelimiter, Text);
    for (const std::string &row : rows) {
        TStrArray cells;
        Explode(cells, ColDelimiter, row);
        AppendRow2D(Arr2D, cells);
    }
    // Arr2D is not cleared, so the result is its total size minus one, rows from before the call
    // included.
    return static_cast<int32_t>(Arr2D.size()) - 1;
}

} // namespace zarnic
