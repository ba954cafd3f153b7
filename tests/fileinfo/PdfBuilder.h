#pragma once

#include <zlib.h>

#include <cstdio>
#include <map>
#include <string>
#include <string_view>

namespace zarnic::testing {

// A small PDF written object by object, with a classic table or a cross-reference stream.
class PdfBuilder
{
public:
    explicit PdfBuilder(std::string_view Version = "1.4") { m_data = "%PDF-" + std::string(Version) + "\n"; }

    void object(int Number, std::string_view Body)
    {
        m_offsets[Number] = m_data.size();
        m_data += std::to_string(Number) + " 0 obj\n" + std::string(Body) + "\nendobj\n";
    }
    size_t size() const { return m_data.size(); }

    // Classic table of every object added since the last section; Extra goes into the trailer.
    std::string withTable(std::string_view Trailer)
    {
        const size_t xref = m_data.size();
        m_data += "xref\n0 1\n0000000000 65535 f \n";
        for (const auto &[number, offset] : m_offsets) {
            char line[64];
            std::snprintf(line, sizeof line, "%d 1\n%010zu 00000 n \n", number, offset);
            m_data += line;
        }
        m_offsets.clear();
        m_data += "trailer\n<< " + std::string(Trailer) + " >>\nstartxref\n" + std::to_string(xref) +
                  "\n%%EOF\n";
        m_lastXref = xref;
        return m_data;
    }

    // Cross-reference stream (W [1 2 1], PNG Up rows) as object StreamNumber.
    std::string withStream(int StreamNumber, std::string_view Extra)
    {
        const size_t xref = m_data.size();
        m_offsets[StreamNumber] = xref;
        std::string rows;
        std::string prior(4, '\0');
        int first = m_offsets.begin()->first;
        int next = first;
        std::string index;
        for (const auto &[number, offset] : m_offsets) {
            if (number != next)
                index += std::to_string(first) + " " + std::to_string(next - first) + " ",
                    first = number;
            next = number + 1;
            const std::string row{'\x01', static_cast<char>(offset >> 8), static_cast<char>(offset & 0xff), '\0'};
            rows += '\x02';
            for (int i = 0; i < 4; ++i)
                rows += static_cast<char>(row[i] - prior[i]);
            prior = row;
        }
        index += std::to_string(first) + " " + std::to_string(next - first);
        m_offsets.clear();
        uLongf length = compressBound(rows.size());
        std::string packed(length, '\0');
        compress(reinterpret_cast<Bytef *>(packed.data()), &length,
                 reinterpret_cast<const Bytef *>(rows.data()), rows.size());
        packed.resize(length);
        m_data += std::to_string(StreamNumber) + " 0 obj\n<< /Type /XRef /W [1 2 1] /Index [" + index +
                  "] /Filter /FlateDecode /DecodeParms << /Columns 4 /Predictor 12 >> /Length " +
                  std::to_string(packed.size()) + " " + std::string(Extra) + " >>\nstream\r\n" + packed +
                  "\nendstream\nendobj\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        m_lastXref = xref;
        return m_data;
    }
    size_t lastXref() const { return m_lastXref; }

private:
    std::string m_data;
    std::map<int, size_t> m_offsets;
    size_t m_lastXref = 0;
};

} // namespace zarnic::testing
