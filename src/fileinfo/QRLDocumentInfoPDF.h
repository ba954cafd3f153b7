#pragma once

#include "base/QRLBasic.h"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zarnic {

class ByteSource;
class TKeyValueArrayObj;

// Kind: 'n' or 'f' from a table line, 'n' for the object holding a cross-reference stream,
// 'x' for an object a cross-reference stream lists, 'o' for an object stored in an object
// stream (Offset then holds the number of that stream, Generation the index in it).
struct TXRefEntry
{
    int64_t Offset = 0;
    int32_t Generation = 0;
    char Kind = 0;
    bool Defined = false;
};
using TXRefTable = std::vector<TXRefEntry>;

struct TXRefTrailer
{
    int64_t Prev = 0;
    int32_t Info = 0;
    int32_t Size = 0;
    int32_t Length = 0;
    int32_t Root = 0;
    int32_t Columns = 0;
    int32_t Predictor = 0;
    TIntArray W;
    TIntArray Index;
    // The trailer names an encryption dictionary: strings and streams are cipher bytes.
    bool Encrypt = false;
};

// Page count, header version and document metadata of a PDF, found by plain searches in the
// file rather than a full parser. Cross-reference tables and streams and the chain of
// incremental updates are followed within fixed bounds.
class TDocumentInfoPDF final
{
public:
    explicit TDocumentInfoPDF(const std::string &AFileName = {}, bool AReadOutMetaInfo = true);
    ~TDocumentInfoPDF();

    void Clear();
    // False when no such file exists; True otherwise, also when nothing was found. Errors
    // reading the data (a stream running past the end) are raised to the caller.
    bool ReadFile(const std::string &AFileName);
    bool ReadSource(ByteSource &Source);

    double MetaCreatedAsDateTime() const;
    double MetaModifiedAsDateTime() const;

    // A PDF string (literal or hex) as UTF-8 display text.
    static std::string DecodeString(std::string_view Value);
    // "D:yyyymmddhhnnss..." as "yyyy-mm-dd hh:nn:ss"; empty when it is no date.
    static std::string ConvertDate(std::string_view Text);

    std::string FileName;
    int32_t PageCount = 0;
    std::string MetaApplication;
    std::string MetaAuthor;
    std::string MetaCreated;
    std::string MetaCreatedWith;
    std::string MetaKeywords;
    std::string MetaModified;
    std::string MetaTitle;
    std::string MetaSubject;
    std::string PDFVersion;
    int32_t Tag = 0;
    TXRefTable XRefTable;
    bool ReadOutMetaInfo = true;
    int32_t InfoObject = 0;
    int32_t RootObject = 0;
    int32_t MetadataObject = 0;

private:
    void CountPages();
    void ReadHeader();
    void ReadXRefSection(int64_t Offset);
    std::string ReadSectionText(int64_t Offset);
    int64_t ReadXRefTable(std::string_view Text);
    int64_t ReadXRefStream(std::string_view Text, int64_t Offset);
    bool ReadStreamData(int64_t Offset, size_t StreamPos, int64_t Length, std::string &Data);
    static TXRefTrailer ParseTrailer(std::string_view DictText);
    void ApplyTrailer(const TXRefTrailer &Trailer);
    void AddXRefEntry(int64_t ObjNum, int32_t Generation, char Kind, int64_t Offset);
    std::string ReadObjectText(int64_t ObjNum);
    std::string ReadCompressedObject(int64_t ObjNum, const TXRefEntry &Entry);
    void ParseInfoDictionary(int64_t ObjNum, TKeyValueArrayObj &Pairs);
    void ReadInfo();
    void ReadCatalog();
    void ReadXMP();
    std::string readUntil(int64_t Offset, std::string_view Marker, bool &Found);
    int64_t directLength(std::string_view DictText, int64_t Length);

    ByteSource *m_source = nullptr;
    int64_t m_maxObjects = 0;
    int64_t m_hybridStream = 0;
    bool m_encrypted = false;
};

} // namespace zarnic
