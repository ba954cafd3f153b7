/*
 * Drives the CSV helpers from one fuzz input: detection, the fully quoted checks, a split by one
 * line break and separator rebuilt as text, a split by mixed separators rebuilt with the
 * delimiters it kept, and a chunked split. The detected lineBreak, separator and quote feed every
 * later stage.
 */
#pragma once

#include "docs/QRLQuoteObj.h"
#include "docs/QRLTextFiles.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zarnic::fuzzing {

// One run of the CSV reading path: detection, the splits the table document uses, and building
// the text back. The first byte chooses what is detected and which candidate lists are given.
inline void RunCsvInput(const uint8_t *Data, size_t Size)
{
    // An empty input has no flag byte to read, so nothing runs.
    if (Size == 0)
        return;
    const uint8_t flags = Data[0];
    const std::string_view text(reinterpret_cast<const char *>(Data + 1), Size - 1);
    // A set bit leaves the matching value empty for DetectCSVParams to fill; flags 5 detects the
    // line break and quote but keeps the separator ",".
    const bool detectLineBreak = flags & 1, detectSeparator = flags & 2, detectQuote = flags & 4;
    std::string lineBreak = detectLineBreak ? "" : "\n";
    std::string separator = detectSeparator ? "" : ",";
    std::string quote = detectQuote ? "" : (flags & 128 ? "''" : "\"");
    TStrArray lineBreaks, separators;
    if (flags & 8)
        lineBreaks = {"\r\n", "\n", "\r"};
    if (flags & 16)
        separators = {";", "|", "::"};
    DetectCSVParams(text, detectLineBreak, detectSeparator, detectQuote, lineBreak, separator,
                    quote, lineBreaks, separators);
    IsFullyQuotedCSVText(text, '"', "");
    IsFullyQuotedCSVText(text, '\'', separator);

    TStrArray2D cells;
    // Without a line break or separator the split is skipped, and BuildText gets an empty table.
    if (!lineBreak.empty() && !separator.empty())
        Explode2DQuoted(cells, text, lineBreak, separator, quote);
    TQuoteObj plain(lineBreak, separator, quote, flags & 32);
    plain.BlankRepeatedValues = flags & 64;
    std::string out;
    plain.BuildText(cells, out);

    TStoredMixedCSVSeparatorsObj stored;
    TStrArray2D mixed;
    stored.Explode2D(mixed, text, quote, separators.empty() ? TStrArray{separator} : separators,
                     lineBreaks.empty() ? TStrArray{lineBreak} : lineBreaks);
    TQuoteObj keep("", "", quote, flags & 32);
    keep.BlankRepeatedValues = flags & 64;
    keep.BuildTextMixed(mixed, out, stored.RowDelimiters, stored.FieldDelimiters);

    TStrArray2D chunks;
    // The last argument runs from 1 to 7; flags 9 gives 3.
    stored.ExplodeChunks(chunks, text, quote, separators, 1 + flags % 7);
    TQuoteObj chunked("\n", "", quote, false);
    chunked.BuildTextMixedSeparators(chunks, out, stored.RowDelimiters);
}

} // namespace zarnic::fuzzing
