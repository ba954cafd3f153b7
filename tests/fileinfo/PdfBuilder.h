/*
 * Assembles PDF files in memory for parser tests: objects are appended with their offsets noted,
 * then closed off by a classic xref table or by a compressed cross-reference stream. Each section
 * lists the objects added since the previous section, so further object and section calls yield
 * incremental updates. Objects packed into an object stream are listed only by a cross-reference
 * stream. Both section writers return the whole file so far, and lastXref gives the offset of the
 * latest section.
 */
#pragma once

#include <zlib.h>

#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zarnic::testing {

// A small PDF written object by object, with a classic table or a cross-reference stream.
class PdfBuilder
{
public:
    explicit PdfBuilder(std::string_view Version = "1.4") { m_data = "%PDF-" + std::string(Version) + "\n"; }

    void object(int Number, std::string_view Body)
    {
        // The offset is where "N 0 obj" starts; adding the same number again moves its entry to
        // the new copy.
        m_offsets[Number] = m_data.size();
        m_data += std::to_string(Number) + " 0 obj\n" + std::string(Body) + "\nendobj\n";
    }
    size_t size() const { return m_data.size(); }

    // Classic table of every object added since the last section; Extra goes into the trailer.
    std::string withTable(std::string_view Trailer)
    {
        const size_t xref = m_data.size();
        // Object 0 heads the free list. Every object then gets a one-entry subsection of its own,
        // so object numbers need not be consecutive.
        m_data += "xref\n0 1\n0000000000 65535 f \n";
        for (const auto &[number, offset] : m_offsets) {
            char line[64];
            // Each entry is 20 bytes: a ten-digit offset, generation 00000, "n", a space and LF.
            std::snprintf(line, sizeof line, "%d 1\n%010zu 00000 n \n", number, offset);
            m_data += line;
        }
        // Cleared so that a later section lists only newer objects.
        m_offsets.clear();
        m_data += "trailer\n<< " + std::string(Trailer) + " >>\nstartxref\n" + std::to_string(xref) +
                  "\n%%EOF\n";
        m_lastXref = xref;
        return m_data;
    }

    // Objects packed into object stream Number; with LengthObject the stream's length is stored
    // in that object instead of the dictionary.
    void objectStream(int Number, const std::vector<std::pair<int, std::string>> &Objects,
                      int LengthObject = 0)
    {
        std::string header;
        std::string body;
        for (size_t i = 0; i < Objects.size(); ++i) {
            // The header pairs each object number with its offset inside the body, and /First
            // gives the header's length. Bodies "A" and "BB" for objects 5 and 6 give the header
            // "5 0 6 2 ".
            header += std::to_string(Objects[i].first) + " " + std::to_string(body.size()) + " ";
            body += Objects[i].second + "\n";
            // Remembered as (stream, index) for the next cross-reference stream.
            m_compressed[Objects[i].first] = {Number, static_cast<int>(i)};
        }
        const std::string packed = deflate(header + body);
        const std::string length =
            LengthObject ? std::to_string(LengthObject) + " 0 R" : std::to_string(packed.size());
        object(Number, "<< /Type /ObjStm /N " + std::to_string(Objects.size()) + " /First " +
                           std::to_string(header.size()) + " /Filter /FlateDecode /Length " + length +
                           " >>\nstream\n" + packed + "\nendstream");
        // The length object is written after the stream that refers to it.
        if (LengthObject)
            object(LengthObject, std::to_string(packed.size()));
    }

    // Cross-reference stream (W [1 2 1], PNG Up rows) as object StreamNumber, listing the
    // objects added since the last section. Without Final, the file is not ended and the plain
    // objects stay for a table that follows (a file for old and new readers).
    std::string withStream(int StreamNumber, std::string_view Extra, bool Final = true)
    {
        const size_t xref = m_data.size();
        std::map<int, std::array<int, 3>> rows;
        for (const auto &[number, offset] : m_offsets)
            rows[number] = {1, static_cast<int>(offset), 0};
        for (const auto &[number, where] : m_compressed)
            rows[number] = {2, where.first, where.second};
        // The stream lists itself at its own offset, so rows is never empty.
        rows[StreamNumber] = {1, static_cast<int>(xref), 0};
        std::string data;
        std::string prior(4, '\0');
        int first = rows.begin()->first;
        int next = first;
        std::string index;
        // Consecutive numbers share one /Index run: objects 1, 2, 3 and 7, with the stream as 8,
        // give "1 3 7 2".
        for (const auto &[number, row] : rows) {
            if (number != next) {
                index += std::to_string(first) + " " + std::to_string(next - first) + " ";
                first = number;
            }
            next = number + 1;
            // Fields are 1, 2 and 1 bytes wide, so offsets and stream numbers must stay below
            // 65536 and indexes below 256.
            const std::string line{static_cast<char>(row[0]), static_cast<char>(row[1] >> 8),
                                   static_cast<char>(row[1] & 0xff), static_cast<char>(row[2])};
            data += '\x02';
            for (int i = 0; i < 4; ++i)
                data += static_cast<char>(line[i] - prior[i]);
            prior = line;
        }
        index += std::to_string(first) + " " + std::to_string(next - first);
        m_compressed.clear();
        // Without Final the plain objects stay pending, so a following withTable lists them again.
        if (Final)
            m_offsets.clear();
        const std::string packed = deflate(data);
        m_data += std::to_string(StreamNumber) + " 0 obj\n<< /Type /XRef /W [1 2 1] /Index [" + index +
                  "] /Filter /FlateDecode /DecodeParms << /Columns 4 /Predictor 12 >> /Length " +
                  std::to_string(packed.size()) + " " + std::string(Extra) + " >>\nstream\r\n" + packed +
                  "\nendstream\nendobj\n";
        if (Final)
            m_data += "startxref\n" + std::to_string(xref) + "\n%%EOF\n";
        m_lastXref = xref;
        return m_data;
    }
    size_t lastXref() const { return m_lastXref; }

private:
    static std::string deflate(const std::string &Data)
    {
        // compressBound gives room for the worst case, and the string is then cut to the real
        // compressed length.
        uLongf length = compressBound(Data.size());
        std::string packed(length, '\0');
        compress(reinterpret_cast<Bytef *>(packed.data()), &length,
                 reinterpret_cast<const Bytef *>(Data.data()), Data.size());
        packed.resize(length);
        return packed;
    }

    std::string m_data;
    std::map<int, size_t> m_offsets;
    std::map<int, std::pair<int, int>> m_compressed;
    size_t m_lastXref = 0;
};

} // namespace zarnic::testing
