/*
 * Splits quoted, delimited text into a list or into rows of cells, and joins cells back with
 * quotes where needed. Every splitter hands runFieldMachine a delimiter matcher (one string, a
 * list, or column lists then row lists) and a sink that stores each field, so quote and delimiter
 * rules live in one place. The splitters append to the caller's array rather than replace it, and
 * they return the index of its last element. Joining doubles any quote inside a quoted cell, and
 * non-raw splitting turns such a pair back into one quote.
 */
#include "base/QRLBasic.h"

#include <utility>

namespace zarnic {

namespace {

// What ended a field: the delimiter entry (its index in its list) and whether it is a row
// delimiter; Index -1 at the end of the text.
struct DelimHit
{
    // Position of the matched entry in its own list, so a column delimiter and a row delimiter can
    // both have Index 0; Row tells them apart.
    int Index = -1;
    size_t Length = 0;
    bool Row = false;
};

bool textAt(std::string_view text, size_t i, std::string_view what)
{
    // An empty delimiter or quote never matches, so an empty Quote turns quoting off.
    return !what.empty() && i + what.size() <= text.size() &&
           text.compare(i, what.size(), what) == 0;
}

// Every pair QQ becomes Q, pairs taken left to right without overlap.
std::string undoubled(std::string field, std::string_view quote)
{
    if (quote.empty() || field.find(quote) == std::string::npos)
        return field;
    std::string out;
    out.reserve(field.size());
    size_t i = 0;
    while (i < field.size()) {
        // With quote '"', the text a""b gives a"b, and three quotes in a row give two.
        if (textAt(field, i, quote) && textAt(field, i + quote.size(), quote)) {
            out.append(quote);
            i += 2 * quote.size();
        } else {
            out += field[i];
            ++i;
        }
    }
    return out;
}

// The one field machine of all quoted splitters. Raw mode keeps quotes as they stand: no
// un-doubling, no dropping of opening or closing quotes, and a quote is not skipped.
template <class MatchDelim, class Sink>
void runFieldMachine(std::string_view text, std::string_view quote, bool raw, MatchDelim matchDelim,
                     Sink sink)
{
    const size_t n = text.size();
    size_t fieldStart = 0;
    bool inQuotes = false;
    // Only a field that opened with a quote loses its closing quote, so a quote after a blank
    // ( 1, "x,y" ) leaves the field as written instead of keeping one quote of the two.
    bool openedAtStart = false;
    size_t dropLen = 0;
    // Runs one step past the end so the last field is emitted at i == n.
    for (size_t i = 0; i <= n; ++i) {
        DelimHit hit;
        bool quoteHere = false;
        if (i < n) {
            // Delimiters are not looked for inside quotes, so they stay in the field.
            if (!inQuotes)
                hit = matchDelim(i);
            if (hit.Index < 0)
                quoteHere = textAt(text, i, quote);
        }
        if (i == n || hit.Index >= 0) {
            std::string field;
            // dropLen trims the closing quote of a field that opened with one: for "x,y",z the
            // field stops before the second quote and becomes x,y.
            if (i > fieldStart)
                field.assign(text.substr(fieldStart, i - dropLen - fieldStart));
            if (!raw)
                field = undoubled(std::move(field), quote);
            sink(std::move(field), hit);
            if (hit.Index >= 0) {
                // Together with the loop's ++i, this steps past a delimiter of any length.
                i += hit.Length - 1;
                fieldStart = i + 1;
                openedAtStart = false;
            }
        } else if (quoteHere) {
            if (raw) {
                inQuotes = !inQuotes;
                continue;
            }
            // Only a quote at the very start of a field is dropped from it.
            if (!inQuotes && i == fieldStart) {
                fieldStart = i + quote.size();
                openedAtStart = true;
            }
            if (inQuotes && openedAtStart)
                dropLen = quote.size();
            inQuotes = !inQuotes;
            i += quote.size() - 1;
        } else {
            // Any other character after the closing quote cancels the drop, so "a"b gives a"b.
            dropLen = 0;
        }
    }
}

auto singleDelim(std::string_view text, std::string_view delim)
{
    return [text, delim](size_t i) {
        DelimHit h;
        if (textAt(text, i, delim)) {
            h.Index = 0;
            h.Length = delim.size();
        }
        return h;
    };
}

auto listDelim(std::string_view text, const TStrArray &delims)
{
    // Entries are tried in list order and the first match wins: with {"\r", "\r\n"}, the "\n"
    // stays at the start of the next field. The lambda holds delims by reference, so the list must
    // outlive it.
    return [text, &delims](size_t i) {
        DelimHit h;
        for (size_t k = 0; k < delims.size(); ++k) {
            if (textAt(text, i, delims[k])) {
                h.Index = static_cast<int>(k);
                h.Length = delims[k].size();
                break;
            }
        }
        return h;
    };
}

// Column delimiters first, then row delimiters.
auto tableDelims(std::string_view text, const TStrArray &rowDelims, const TStrArray &colDelims)
{
    // A text listed as both kinds of delimiter acts as a column delimiter.
    return [text, &rowDelims, &colDelims](size_t i) {
        DelimHit h = listDelim(text, colDelims)(i);
        if (h.Index < 0) {
            h = listDelim(text, rowDelims)(i);
            h.Row = h.Index >= 0;
        }
        return h;
    };
}

int32_t lastIndex(size_t size)
{
    // Gives the index of the last element in the whole array, earlier contents included, since the
    // splitters append.
    return static_cast<int32_t>(size) - 1;
}

int32_t explode1D(TStrArray &Arr, std::string_view Text, std::string_view Quote,
                  const TStrArray &Delims)
{
    // Empty text still yields one empty field.
    if (Text.empty()) {
        Arr.emplace_back();
        return lastIndex(Arr.size());
    }
    runFieldMachine(
        Text, Quote, false, listDelim(Text, Delims),
        [&Arr](std::string &&field, const DelimHit &) { Arr.push_back(std::move(field)); });
    return lastIndex(Arr.size());
}

int32_t explode2D(TStrArray2D &Arr2D, std::string_view Text, std::string_view Quote,
                  const TStrArray &RowDelims, const TStrArray &ColDelims,
                  TStrArray *FoundRowDelims = nullptr, TStrArray2D *FoundColDelims = nullptr)
{
    // Each call starts a new row after any rows already in Arr2D.
    Arr2D.emplace_back();
    if (Text.empty()) {
        Arr2D.back().emplace_back();
        return lastIndex(Arr2D.size());
    }
    // Holds one list of found column delimiters per row, parallel to the rows this call adds.
    TStrArray2D colFound(1);
    bool anyDelimiter = false;
    runFieldMachine(Text, Quote, false, tableDelims(Text, RowDelims, ColDelims),
                    [&](std::string &&field, const DelimHit &hit) {
                        Arr2D.back().push_back(std::move(field));
                        if (hit.Index < 0)
                            return;
                        anyDelimiter = true;
                        if (hit.Row) {
                            // A row delimiter at the very end leaves a last row with one empty
                            // cell: "a\n" gives the rows [a] and [""].
                            Arr2D.emplace_back();
                            colFound.emplace_back();
                            if (FoundRowDelims)
                                FoundRowDelims->push_back(RowDelims[hit.Index]);
                        } else {
                            colFound.back().push_back(ColDelims[hit.Index]);
                        }
                    });
    // Left untouched when no delimiter of either kind was found.
    if (FoundColDelims && anyDelimiter)
        *FoundColDelims = std::move(colFound);
    return lastIndex(Arr2D.size());
}

TStrArray listOf(std::string_view s)
{
    return TStrArray{std::string(s)};
}

// Quote, the value with every quote doubled, quote; or the value itself.
void appendCell(std::string &out, const std::string &cell, char Quote, bool QuoteEmpty,
                std::string_view delimA, std::string_view delimB)
{
    const bool hasQuote = cell.find(Quote) != std::string::npos;
    // A cell is quoted when it contains the quote, is empty while QuoteEmpty is set, or contains
    // either delimiter; a"b is written as "a""b".
    const bool needsQuotes = hasQuote || (cell.empty() && QuoteEmpty) ||
                             (!delimA.empty() && cell.find(delimA) != std::string::npos) ||
                             (!delimB.empty() && cell.find(delimB) != std::string::npos);
    if (!needsQuotes) {
        out += cell;
        return;
    }
    out += Quote;
    for (char c : cell) {
        out += c;
        if (c == Quote)
            out += Quote;
    }
    out += Quote;
}

} // namespace

int32_t ExplodeQuoted(TStrArray &Arr, std::string_view Text, std::string_view Delimiter,
                      std::string_view Quote)
{
    // One-character delimiter and quote go to the single-delimiter matcher; both paths run the
    // same field machine.
    if (Delimiter.size() == 1 && Quote.size() == 1)
        return ExplodeQuotedChar(Arr, Text, Delimiter[0], Quote[0]);
    return ExplodeQuotedStr(Arr, Text, Delimiter, Quote);
}

int32_t ExplodeQuotedChar(TStrArray &Arr, std::string_view Text, char Delimiter, char Quote)
{
    if (Text.empty()) {
        Arr.emplace_back();
        return lastIndex(Arr.size());
    }
    const std::string quote(1, Quote);
    const std::string delim(1, Delimiter);
    runFieldMachine(
        Text, quote, false, singleDelim(Text, delim),
        [&Arr](std::string &&field, const DelimHit &) { Arr.push_back(std::move(field)); });
    return lastIndex(Arr.size());
}

int32_t ExplodeQuotedStr(TStrArray &Arr, std::string_view Text, std::string_view Delimiter,
                         std::string_view Quote)
{
    return explode1D(Arr, Text, Quote, listOf(Delimiter));
}

int32_t ExplodeQuotedMulti(TStrArray &Arr, std::string_view Text, std::string_view Quote,
                           const TStrArray &Delimiters)
{
    return explode1D(Arr, Text, Quote, Delimiters);
}

int32_t ExplodeQuotedMultiEx(TStrArray &Arr, std::string_view Text, std::string_view Quote,
                             const TStrArray &Delimiters, TStrArray &FoundDelimiters)
{
    // Only FoundDelimiters is cleared; Arr is appended to.
    FoundDelimiters.clear();
    if (Text.empty()) {
        Arr.emplace_back();
        return lastIndex(Arr.size());
    }
    // Raw mode keeps quotes and doubled quotes in the fields.
    runFieldMachine(Text, Quote, true, listDelim(Text, Delimiters),
                    [&](std::string &&field, const DelimHit &hit) {
                        Arr.push_back(std::move(field));
                        // The final field ends at the end of the text, so FoundDelimiters has one
                        // entry fewer than the fields this call adds.
                        if (hit.Index >= 0)
                            FoundDelimiters.push_back(Delimiters[hit.Index]);
                    });
    return lastIndex(Arr.size());
}

int32_t Explode2DQuoted(TStrArray2D &Arr2D, std::string_view Text, std::string_view RowDelimiter,
                        std::string_view ColDelimiter, std::string_view Quote)
{
    // Picks the variant from the delimiter and quote sizes; every path ends in explode2D.
    if (ColDelimiter.size() == 1 && Quote.size() == 1)
        return Explode2DQuotedChar(Arr2D, Text, RowDelimiter, ColDelimiter[0], Quote[0]);
    if (Quote.size() == 1)
        return Explode2DQuotedCharQuote(Arr2D, Text, RowDelimiter, ColDelimiter, Quote[0]);
    return Explode2DQuotedStr(Arr2D, Text, RowDelimiter, ColDelimiter, Quote);
}

int32_t Explode2DQuotedChar(TStrArray2D &Arr2D, std::string_view Text,
                            std::string_view RowDelimiter, char ColDelimiter, char Quote)
{
    return explode2D(Arr2D, Text, std::string(1, Quote), listOf(RowDelimiter),
                     TStrArray{std::string(1, ColDelimiter)});
}

int32_t Explode2DQuotedCharQuote(TStrArray2D &Arr2D, std::string_view Text,
                                 std::string_view RowDelimiter, std::string_view ColDelimiter,
                                 char Quote)
{
    return explode2D(Arr2D, Text, std::string(1, Quote), listOf(RowDelimiter),
                     listOf(ColDelimiter));
}

int32_t Explode2DQuotedStr(TStrArray2D &Arr2D, std::string_view Text, std::string_view RowDelimiter,
                           std::string_view ColDelimiter, std::string_view Quote)
{
    return explode2D(Arr2D, Text, Quote, listOf(RowDelimiter), listOf(ColDelimiter));
}

int32_t Explode2DQuotedMulti(TStrArray2D &Arr2D, std::string_view Text, std::string_view Quote,
                             const TStrArray &RowDelimiters, const TStrArray &ColDelimiters)
{
    return explode2D(Arr2D, Text, Quote, RowDelimiters, ColDelimiters);
}

int32_t Explode2DQuotedMultiEx(TStrArray2D &Arr2D, std::string_view Text, std::string_view Quote,
                               const TStrArray &RowDelimiters, const TStrArray &ColDelimiters,
                               TStrArray &FoundRowDelimiters, TStrArray2D &FoundColDelimiters)
{
    FoundRowDelimiters.clear();
    // Stays empty when the text holds no delimiter at all.
    FoundColDelimiters.clear();
    return explode2D(Arr2D, Text, Quote, RowDelimiters, ColDelimiters, &FoundRowDelimiters,
                     &FoundColDelimiters);
}

std::string ImplodeQuoted(char Delimiter, char Quote, bool QuoteEmpty, const TStrArray &Arr)
{
    std::string out;
    const std::string delim(1, Delimiter);
    for (size_t i = 0; i < Arr.size(); ++i) {
        if (i > 0)
            out += Delimiter;
        // Only the column delimiter forces a cell into quotes here.
        appendCell(out, Arr[i], Quote, QuoteEmpty, delim, {});
    }
    return out;
}

std::string Implode2DQuoted(std::string_view RowDelimiter, std::string_view ColDelimiter,
                            char Quote, const TStrArray2D &Arr2D, bool QuoteEmpty)
{
    std::string out;
    for (size_t r = 0; r < Arr2D.size(); ++r) {
        const TStrArray &row = Arr2D[r];
        // An empty row writes nothing, not even a delimiter of its own.
        if (row.empty())
            continue;
        for (size_t c = 0; c < row.size(); ++c) {
            if (c > 0)
                out += ColDelimiter;
            // Either delimiter inside a cell forces quoting, so splitting the result finds the
            // same cells.
            appendCell(out, row[c], Quote, QuoteEmpty, RowDelimiter, ColDelimiter);
        }
        // Written after every row but the last, whether or not the rows after it are empty.
        if (r + 1 < Arr2D.size())
            out += RowDelimiter;
    }
    return out;
}

} // namespace zarnic
