#pragma once

#include "hash/QRLHash64Funcs.h"

#include <atomic>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace zarnic {

// Algorithm ids: 1000 Adler-32, 1001 Whirlpool, 2001 CRC-32/BZIP2 bytes reversed, 2002 CRC-32
// of ZIP, 2003 the same bytes reversed, 3001 GOST R 34.11-94, 5001..5003 MD2, MD4, MD5,
// 6000..6004 RIPEMD, RIPEMD-128/160/256/320, 7001 SHA-1, 7002..7005 SHA-224/256/384/512,
// 7006..7009 SHA3-224/256/384/512. Every other id names no algorithm.
std::unique_ptr<THashBase> CreateHashByAlgorithmId(int32_t AlgorithmId);

// The digest as upper-case hexadecimal (OutputBase 16) or converted to OutputBase 2..62 (other
// bases keep the hexadecimal text); an unknown id gives the empty text in every base.
std::string HashStringByAlgorithm(std::string_view Text, int32_t AlgorithmId, int32_t OutputBase);
// From the stream's current position to its end. Throws EHashStreamError when reading fails.
std::string HashStreamByAlgorithm(std::istream &Stream, int32_t AlgorithmId, int32_t OutputBase);

// The result of hashing a file: workers get failures as a value, never as an exception.
struct THashFileResult
{
    std::string Digest; // empty when the file does not exist or the id names no algorithm
    std::string Error;  // why an existing file could not be hashed; empty on success

    bool Failed() const { return !Error.empty(); }
};

// The whole file; a name that is no file (missing, or a folder) gives an empty digest without
// error. Files other programs hold open are read too. Pipes, sockets and devices are not read:
// they give an error. When Stop is given and becomes true while the file is read, the hashing
// ends early with an empty digest and an error.
THashFileResult HashFileByAlgorithm(const std::string &FileName, int32_t AlgorithmId,
                                    int32_t OutputBase,
                                    const std::atomic<bool> *Stop = nullptr);

} // namespace zarnic
