#pragma once

#include "base/QRLBasic.h"

#include <string>

namespace zarnic {

// Builds delimiter-separated text from a table, quoting cells where needed; the mixed forms put
// back the separators and line breaks that were met when the table was read.
class TQuoteObj final
{
public:
    TQuoteObj(std::string ALineBreak, std::string ASeparator, std::string AQuote, bool AQuoteAll);

    void BuildText(const TStrArray2D &Rows, std::string &Text) const;
    void BuildTextMixed(const TStrArray2D &Rows, std::string &Text,
                        const TStrArray2D &SeparatorRows, const TStrArray &LineBreakList);
    void BuildTextMixedSeparators(const TStrArray2D &Rows, std::string &Text,
                                  const TStrArray2D &SeparatorRows);
    void BuildTextMixedLineBreaks(const TStrArray2D &Rows, std::string &Text,
                                  const TStrArray &LineBreakList);
    void CollectSpecialTexts(const TStrArray2D &SeparatorRows, const TStrArray &LineBreakList);

    std::string LineBreak;
    std::string Separator;
    TStrArray SpecialTexts;
    std::string Quote;
    bool QuoteAll = false;
    bool BlankRepeatedValues = false;

private:
    // Pass nullptr for a list that is not put back: the fixed LineBreak or Separator is used.
    void buildMixed(const TStrArray2D &Rows, std::string &Text, const TStrArray2D *SeparatorRows,
                    const TStrArray *LineBreakList) const;
    bool isBlanked(const TStrArray2D &Rows, size_t Row, size_t Col) const;
    void appendCell(std::string &Out, const std::string &Cell, bool Blanked, bool Special) const;
};

} // namespace zarnic
