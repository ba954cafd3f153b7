/*
 * Checks the hash classes against published digests and checks how they behave around those
 * digests: input split into pieces, stream input, result text and comparison, sizes and names,
 * byte-order copies and CRCs built from catalogue parameters. makeHash turns an algorithm id into
 * a fresh hash object, and hexOf hashes a string's raw bytes and returns the upper-case hex text.
 * inBothModes runs a check with the global CPU-extension switch on and then off, then turns it
 * back on, so every test that uses it leaves the switch in the enabled state. The parameterised
 * suites feed tables of ids and expected digests through these helpers.
 */
#include "../common/RowPrinter.h"
#include "hash/HashByAlgorithmId.h"
#include "hash/QRLHash64Funcs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <streambuf>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

// Any negative id could serve here because makeHash tests for this exact value before it calls the
// factory; allIds and the known-answer tables use it to reach SHA-0.
constexpr int32_t kSha0 = -1; // SHA-0 has no algorithm id

// Returns a new object on each call, so a test never shares hash state with another. For any other
// id the result is whatever CreateHashByAlgorithmId gives, which KnownAnswerTest checks with
// ASSERT_TRUE before use.
std::unique_ptr<THashBase> makeHash(int32_t id)
{
    if (id == kSha0)
        return std::make_unique<THashSHA0>();
    return CreateHashByAlgorithmId(id);
}

// The function-local static is built once, on first use, and holds 24 ids: the 23 ids that appear
// in the known-answer tables plus kSha0. EveryAlgorithmTest takes its parameters from this list,
// so an id left off it is never checked by those tests.
const std::vector<int32_t> &allIds()
{
    static const std::vector<int32_t> ids = {1000, 1001, 2001, 2002, 2003, 3001, 5001, 5002,
                                             5003, 6000, 6001, 6002, 6003, 6004, 7001, 7002,
                                             7003, 7004, 7005, 7006, 7007, 7008, 7009, kSha0};
    return ids;
}

// Copies the string's bytes into a TBytes without any text encoding, which ComputeString would
// apply. The same object is reused, so each call relies on ComputeBytes starting a new message.
std::string hexOf(THashBase &hash, const std::string &text)
{
    return hash.ComputeBytes(TBytes(text.begin(), text.end()))->ToString();
}

// Runs a check with the CPU's SHA instructions and again with the portable code.
template <typename Check>
void inBothModes(Check check)
{
    // CPU mode runs first and portable mode second, so a failure trace names the mode that was
    // active.
    for (const bool cpu : {true, false}) {
        // Without CPU extensions only the portable pass runs, so the check still covers that code.
        if (cpu && !hashCpuExtensionsAvailable())
            continue;
        // SCOPED_TRACE adds the mode to every failure message inside check.
        SCOPED_TRACE(cpu ? "cpu instructions" : "portable code");
        // This is a process-wide switch, so it changes the behaviour of every hash object,
        // including objects created before the call.
        setHashCpuExtensionsEnabled(cpu);
        check();
    }
    // Runs after both passes even when an ASSERT inside check fails, because a failed ASSERT
    // returns from the lambda and not from this function.
    setHashCpuExtensionsEnabled(true);
}

// One row of a known-answer table. The tag becomes the test's name, and id selects the algorithm
// through makeHash.
struct KnownAnswer
{
    const char *tag;
    int32_t id;
    std::string input; // "MILLION_A" stands for one million "a"
    // The digest is upper-case hex, because ToString produces upper-case text and the comparison
    // is an exact string match.
    const char *digest;
};

class KnownAnswerTest : public ::testing::TestWithParam<KnownAnswer>
{
};

TEST_P(KnownAnswerTest, ReproducesPublishedDigest)
{
    const KnownAnswer &c = GetParam();
    // The one-million-byte string is built once, outside the mode loop, so both passes hash
    // exactly the same buffer.
    const std::string input = c.input == "MILLION_A" ? std::string(1000000, 'a') : c.input;
    inBothModes([&] {
        auto hash = makeHash(c.id);
        // A null result means the factory does not know the id. ASSERT stops this pass so that the
        // next line does not dereference null.
        ASSERT_TRUE(hash);
        // The first digest comes from a fresh object; the next line hashes the same input again on
        // the same object.
        EXPECT_EQ(hexOf(*hash, input), c.digest);
        // The object starts a new message after each digest.
        EXPECT_EQ(hexOf(*hash, input), c.digest);
    });
}

// Rows use this marker text in place of the real input, so a million-byte string is not stored in
// every parameter; the test expands it at run time.
const std::string kMillion = "MILLION_A";
const std::string kAlphabet = "abcdefghijklmnopqrstuvwxyz";
// 56 bytes, or 448 bits. In a 64-byte block, 56 bytes plus the 0x80 byte and an 8-byte length need
// 65 bytes, so padding spills into a second block.
const std::string k448 = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";

// The name generator returns the tag, so every tag must be unique within the suite and use only
// letters, digits and underscores, or gtest rejects the instantiation.
INSTANTIATE_TEST_SUITE_P(
    QRLHash64Funcs, KnownAnswerTest,
    ::testing::Values(
        KnownAnswer{"adler32_empty", 1000, "", "00000001"},
        KnownAnswer{"adler32_abc", 1000, "abc", "024D0127"},
        KnownAnswer{"adler32_check", 1000, "123456789", "091E01DE"},
        KnownAnswer{"adler32_million", 1000, kMillion, "15D870F9"},
        KnownAnswer{"crc32_empty", 2002, "", "00000000"},
        KnownAnswer{"crc32_abc", 2002, "abc", "352441C2"},
        KnownAnswer{"crc32_check", 2002, "123456789", "CBF43926"},
        KnownAnswer{"crc32_million", 2002, kMillion, "DC25BFBC"},
        KnownAnswer{"crc32rev_empty", 2003, "", "00000000"},
        KnownAnswer{"crc32rev_check", 2003, "123456789", "2639F4CB"},
        KnownAnswer{"crc32rev_million", 2003, kMillion, "BCBF25DC"},
        KnownAnswer{"bzip2rev_empty", 2001, "", "00000000"},
        KnownAnswer{"bzip2rev_abc", 2001, "abc", "73BB8C64"},
        KnownAnswer{"bzip2rev_check", 2001, "123456789", "181989FC"},
        KnownAnswer{"bzip2rev_million", 2001, kMillion, "38DCBE97"},
        KnownAnswer{"md2_empty", 5001, "", "8350E5A3E24C153DF2275C9F80692773"},
        KnownAnswer{"md2_abc", 5001, "abc", "DA853B0D3F88D99B30283A69E6DED6BB"},
        KnownAnswer{"md2_message_digest", 5001, "message digest",
                    "AB4F496BFB2A530B219FF33031FE06B0"},
        KnownAnswer{"md2_alphabet", 5001, kAlphabet, "4E8DDFF3650292AB5A4108C3AA47940B"},
        KnownAnswer{"md4_empty", 5002, "", "31D6CFE0D16AE931B73C59D7E0C089C0"},
        KnownAnswer{"md4_abc", 5002, "abc", "A448017AAF21D8525FC10AE87AA6729D"},
        KnownAnswer{"md4_check", 5002, "123456789", "2AE523785D0CAF4D2FB557C12016185C"},
        KnownAnswer{"md4_alphabet", 5002, kAlphabet, "D79E1C308AA5BBCDEEA8ED63DF412DA9"},
        KnownAnswer{"md5_empty", 5003, "", "D41D8CD98F00B204E9800998ECF8427E"},
        KnownAnswer{"md5_abc", 5003, "abc", "900150983CD24FB0D6963F7D28E17F72"},
        KnownAnswer{"md5_check", 5003, "123456789", "25F9E794323B453885F5181F1B624D0B"},
        KnownAnswer{"md5_million", 5003, kMillion, "7707D6AE4E027C70EEA2A935C2296F21"},
        KnownAnswer{"ripemd_empty", 6000, "", "9F73AA9B372A9DACFB86A6108852E2D9"},
        KnownAnswer{"ripemd_a", 6000, "a", "486F74F790BC95EF7963CD2382B4BBC9"},
        KnownAnswer{"ripemd128_empty", 6001, "", "CDF26213A150DC3ECB610F18F6B38B46"},
        KnownAnswer{"ripemd128_abc", 6001, "abc", "C14A12199C66E4BA84636B0F69144C77"},
        KnownAnswer{"ripemd128_million", 6001, kMillion, "4A7F5723F954EBA1216C9D8F6320431F"},
        KnownAnswer{"ripemd160_empty", 6002, "", "9C1185A5C5E9FC54612808977EE8F548B2258D31"},
        KnownAnswer{"ripemd160_abc", 6002, "abc", "8EB208F7E05D987A9B044A8E98C6B087F15A0BFC"},
        KnownAnswer{"ripemd160_check", 6002, "123456789",
                    "D3D0379126C1E5E0BA70AD6E5E53FF6AEAB9F4FA"},
        KnownAnswer{"ripemd160_million", 6002, kMillion,
                    "52783243C1697BDBE16D37F97F68F08325DC1528"},
        KnownAnswer{"ripemd256_empty", 6003, "",
                    "02BA4C4E5F8ECD1877FC52D64D30E37A2D9774FB1E5D026380AE0168E3C5522D"},
        KnownAnswer{"ripemd256_abc", 6003, "abc",
                    "AFBD6E228B9D8CBBCEF5CA2D03E6DBA10AC0BC7DCBE4680E1E42D2E975459B65"},
        KnownAnswer{"ripemd256_million", 6003, kMillion,
                    "AC953744E10E31514C150D4D8D7B677342E33399788296E43AE4850CE4F97978"},
        KnownAnswer{"ripemd320_empty", 6004, "",
                    "22D65D5661536CDC75C1FDF5C6DE7B41B9F27325EBC61E8557177D705A0EC880151C3A32A008"
                    "99B8"},
        KnownAnswer{"ripemd320_abc", 6004, "abc",
                    "DE4C01B3054F8930A79D09AE738E92301E5A17085BEFFDC1B8D116713E74F82FA942D64CDBC4"
                    "682D"},
        KnownAnswer{"ripemd320_million", 6004, kMillion,
                    "BDEE37F4371E20646B8B0D862DDA16292AE36F40965E8C8509E63D1DBDDECC503E2B63EB9245"
                    "BB66"},
        KnownAnswer{"sha0_abc", kSha0, "abc", "0164B8A914CD2A5E74C4F7FF082C4D97F1EDF880"},
        KnownAnswer{"sha0_448", kSha0, k448, "D2516EE1ACFA5BAF33DFC1C471E438449EF134C8"},
        KnownAnswer{"sha0_million", kSha0, kMillion, "3232AFFA48628A26653B5AAA44541FD90D690603"},
        KnownAnswer{"sha1_empty", 7001, "", "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"},
        KnownAnswer{"sha1_abc", 7001, "abc", "A9993E364706816ABA3E25717850C26C9CD0D89D"},
        KnownAnswer{"sha1_448", 7001, k448, "84983E441C3BD26EBAAE4AA1F95129E5E54670F1"},
        KnownAnswer{"sha1_check", 7001, "123456789", "F7C3BC1D808E04732ADF679965CCC34CA7AE3441"},
        KnownAnswer{"sha1_million", 7001, kMillion, "34AA973CD4C4DAA4F61EEB2BDBAD27316534016F"},
        KnownAnswer{"sha224_empty", 7002, "",
                    "D14A028C2A3A2BC9476102BB288234C415A2B01F828EA62AC5B3E42F"},
        KnownAnswer{"sha224_abc", 7002, "abc",
                    "23097D223405D8228642A477BDA255B32AADBCE4BDA0B3F7E36C9DA7"},
        KnownAnswer{"sha224_million", 7002, kMillion,
                    "20794655980C91D8BBB4C1EA97618A4BF03F42581948B2EE4EE7AD67"},
        KnownAnswer{"sha256_empty", 7003, "",
                    "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855"},
        KnownAnswer{"sha256_abc", 7003, "abc",
                    "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"},
        KnownAnswer{"sha256_448", 7003, k448,
                    "248D6A61D20638B8E5C026930C3E6039A33CE45964FF2167F6ECEDD419DB06C1"},
        KnownAnswer{"sha256_check", 7003, "123456789",
                    "15E2B0D3C33891EBB0F1EF609EC419420C20E320CE94C65FBC8C3312448EB225"},
        KnownAnswer{"sha256_million", 7003, kMillion,
                    "CDC76E5C9914FB9281A1C7E284D73E67F1809A48A497200E046D39CCC7112CD0"},
        KnownAnswer{"sha384_empty", 7004, "",
                    "38B060A751AC96384CD9327EB1B1E36A21FDB71114BE07434C0CC7BF63F6E1DA274EDEBFE7"
                    "6F65FBD51AD2F14898B95B"},
        KnownAnswer{"sha384_abc", 7004, "abc",
                    "CB00753F45A35E8BB5A03D699AC65007272C32AB0EDED1631A8B605A43FF5BED8086072BA1"
                    "E7CC2358BAECA134C825A7"},
        KnownAnswer{"sha384_million", 7004, kMillion,
                    "9D0E1809716474CB086E834E310A4A1CED149E9C00F248527972CEC5704C2A5B07B8B3DC38"
                    "ECC4EBAE97DDD87F3D8985"},
        KnownAnswer{"sha512_empty", 7005, "",
                    "CF83E1357EEFB8BDF1542850D66D8007D620E4050B5715DC83F4A921D36CE9CE47D0D13C5D"
                    "85F2B0FF8318D2877EEC2F63B931BD47417A81A538327AF927DA3E"},
        KnownAnswer{"sha512_abc", 7005, "abc",
                    "DDAF35A193617ABACC417349AE20413112E6FA4E89A97EA20A9EEEE64B55D39A2192992A27"
                    "4FC1A836BA3C23A3FEEBBD454D4423643CE80E2A9AC94FA54CA49F"},
        KnownAnswer{"sha512_million", 7005, kMillion,
                    "E718483D0CE769644E2E42C7BC15B4638E1F98B13B2044285632A803AFA973EBDE0FF24487"
                    "7EA60A4CB0432CE577C31BEB009C5C2C49AA2E4EADB217AD8CC09B"},
        KnownAnswer{"sha3_224_empty", 7006, "",
                    "6B4E03423667DBB73B6E15454F0EB1ABD4597F9A1B078E3F5B5A6BC7"},
        KnownAnswer{"sha3_224_abc", 7006, "abc",
                    "E642824C3F8CF24AD09234EE7D3C766FC9A3A5168D0C94AD73B46FDF"},
        KnownAnswer{"sha3_224_million", 7006, kMillion,
                    "D69335B93325192E516A912E6D19A15CB51C6ED5C15243E7A7FD653C"},
        KnownAnswer{"sha3_256_empty", 7007, "",
                    "A7FFC6F8BF1ED76651C14756A061D662F580FF4DE43B49FA82D80A4B80F8434A"},
        KnownAnswer{"sha3_256_abc", 7007, "abc",
                    "3A985DA74FE225B2045C172D6BD390BD855F086E3E9D525B46BFE24511431532"},
        KnownAnswer{"sha3_256_million", 7007, kMillion,
                    "5C8875AE474A3634BA4FD55EC85BFFD661F32ACA75C6D699D0CDCB6C115891C1"},
        KnownAnswer{"sha3_384_empty", 7008, "",
                    "0C63A75B845E4F7D01107D852E4C2485C51A50AAAA94FC61995E71BBEE983A2AC371383126"
                    "4ADB47FB6BD1E058D5F004"},
        KnownAnswer{"sha3_384_abc", 7008, "abc",
                    "EC01498288516FC926459F58E2C6AD8DF9B473CB0FC08C2596DA7CF0E49BE4B298D88CEA92"
                    "7AC7F539F1EDF228376D25"},
        KnownAnswer{"sha3_384_million", 7008, kMillion,
                    "EEE9E24D78C1855337983451DF97C8AD9EEDF256C6334F8E948D252D5E0E76847AA0774DDB"
                    "90A842190D2C558B4B8340"},
        KnownAnswer{"sha3_512_empty", 7009, "",
                    "A69F73CCA23A9AC5C8B567DC185A756E97C982164FE25859E0D1DCC1475C80A615B2123AF1"
                    "F5F94C11E3E9402C3AC558F500199D95B6D3E301758586281DCD26"},
        KnownAnswer{"sha3_512_abc", 7009, "abc",
                    "B751850B1A57168A5693CD924B6B096E08F621827444F70D884F5D0240D2712E10E116E919"
                    "2AF3C91A7EC57647E3934057340B4CF408D5A56592F8274EEC53F0"},
        KnownAnswer{"sha3_512_million", 7009, kMillion,
                    "3C3A876DA14034AB60627C077BB98F7E120A2A5370212DFFB3385A18D4F38859ED311D0A9D"
                    "5141CE9CC5C66EE689B266A8AA18ACE8282A0E0DB596C90B0A7B87"},
        KnownAnswer{"whirlpool_empty", 1001, "",
                    "19FA61D75522A4669B44E39C1D2E1726C530232130D407F89AFEE0964997F7A73E83BE698B"
                    "288FEBCF88E3E03C4F0757EA8964E59B63D93708B138CC42A66EB3"},
        KnownAnswer{"whirlpool_abc", 1001, "abc",
                    "4E2448A4C6F486BB16B6562C73B4020BF3043E3A731BCE721AE1B303D97E6D4C7181EEBDB6"
                    "C57E277D0E34957114CBD6C797FC9D95D8B582D225292076D4EEF5"},
        KnownAnswer{"whirlpool_million", 1001, kMillion,
                    "0C99005BEB57EFF50A7CF005560DDF5D29057FD86B20BFD62DECA0F1CCEA4AF51FC15490ED"
                    "DC47AF32BB2B66C34FF9AD8C6008AD677F77126953B226E4ED8B01"},
        KnownAnswer{"gost_empty", 3001, "",
                    "CE85B99CC46752FFFEE35CAB9A7B0278ABB4C2D2055CFF685AF4912C49490F8D"},
        KnownAnswer{"gost_abc", 3001, "abc",
                    "F3134348C44FB1B2A277729E2285EBB5CB5E0F29C975BC753B70497C06A4D51D"},
        KnownAnswer{"gost_32_bytes", 3001, "This is message, length=32 bytes",
                    "B1C466D37519B82E8319819FF32595E047A28CB6F83EFF1C6916A815A637FFFA"},
        KnownAnswer{"gost_50_bytes", 3001, "Suppose the original message has length = 50 bytes",
                    "471ABA57A60A770D3A76130635C1FBEA4EF14DE51F78B4AE57DD893B62F55208"},
        // Four blocks of 0x55 bytes: every word of the control sum carries into the next.
        KnownAnswer{"gost_control_sum_carries", 3001, std::string(128, 'U'),
                    "53A3A3ED25180CEF0C1D85A074273E551C25660A87062A52D926A9E8FE5733A4"},
        KnownAnswer{"gost_million", 3001, kMillion,
                    "5C00CCC2734CDD3332D3D4749576E3C1A7DBAF0E7EA74E9FA602413C90A129FA"}),
    [](const auto &info) { return std::string(info.param.tag); });

// Lengths around the end of a block, where the padding needs one block more; the digests
// were taken from independent implementations.
INSTANTIATE_TEST_SUITE_P(
    BlockEnds, KnownAnswerTest,
    ::testing::Values(
        KnownAnswer{"md5_55", 5003, std::string(55, 'a'), "EF1772B6DFF9A122358552954AD0DF65"},
        KnownAnswer{"md5_56", 5003, std::string(56, 'a'), "3B0C8AC703F828B04C6C197006D17218"},
        KnownAnswer{"md5_64", 5003, std::string(64, 'a'), "014842D480B571495A4A0363793F7367"},
        KnownAnswer{"sha1_55", 7001, std::string(55, 'a'),
                    "C1C8BBDC22796E28C0E15163D20899B65621D65A"},
        KnownAnswer{"sha1_56", 7001, std::string(56, 'a'),
                    "C2DB330F6083854C99D4B5BFB6E8F29F201BE699"},
        KnownAnswer{"sha1_64", 7001, std::string(64, 'a'),
                    "0098BA824B5C16427BD7A1122A5A442A25EC644D"},
        KnownAnswer{"sha256_55", 7003, std::string(55, 'a'),
                    "9F4390F8D30C2DD92EC9F095B65E2B9AE9B0A925A5258E241C9F1E910F734318"},
        KnownAnswer{"sha256_56", 7003, std::string(56, 'a'),
                    "B35439A4AC6F0948B6D6F9E3C6AF0F5F590CE20F1BDE7090EF7970686EC6738A"},
        KnownAnswer{"sha256_64", 7003, std::string(64, 'a'),
                    "FFE054FE7AE0CB6DC65C3AF9B61D5209F439851DB43D0BA5997337DF154668EB"},
        KnownAnswer{"sha512_111", 7005, std::string(111, 'a'),
                    "FA9121C7B32B9E01733D034CFC78CBF67F926C7ED83E82200EF86818196921760B4BEFF484"
                    "04DF811B953828274461673C68D04E297B0EB7B2B4D60FC6B566A2"},
        KnownAnswer{"sha512_112", 7005, std::string(112, 'a'),
                    "C01D080EFD492776A1C43BD23DD99D0A2E626D481E16782E75D54C2503B5DC32BD05F0F1BA"
                    "33E568B88FD2D970929B719ECBB152F58F130A407C8830604B70CA"},
        KnownAnswer{"sha512_128", 7005, std::string(128, 'a'),
                    "B73D1929AA615934E61A871596B3F3B33359F42B8175602E89F7E06E5F658A243667807ED3"
                    "00314B95CACDD579F3E33ABDFBE351909519A846D465C59582F321"},
        KnownAnswer{"sha3_256_rate_minus_one", 7007, std::string(135, 'a'),
                    "8094BB53C44CFB1E67B7C30447F9A1C33696D2463ECC1D9C92538913392843C9"},
        KnownAnswer{"sha3_256_rate", 7007, std::string(136, 'a'),
                    "3FC5559F14DB8E453A0A3091EDBD2BC25E11528D81C66FA570A4EFDCC2695EE1"},
        KnownAnswer{"sha3_512_rate_minus_one", 7009, std::string(71, 'a'),
                    "070FAF98D2A8FDDF8ED886408744DC06456096C2E045F26F3C7B010530E6BBB3DB535A54D6"
                    "36856F4E0E1E982461CB9A7E8E57FF8895CFF1619AF9F0E486E28C"},
        KnownAnswer{"sha3_512_rate", 7009, std::string(72, 'a'),
                    "A8AE722A78E10CBBC413886C02EB5B369A03F6560084AFF566BD597BB7AD8C1CCD86E81296"
                    "852359BF2FADDB5153C0A7445722987875E74287ADAC21ADEBE952"},
        KnownAnswer{"ripemd160_55", 6002, std::string(55, 'a'),
                    "0D8A8C9063A48576A7C97E9F95253A6E53FF6765"},
        KnownAnswer{"ripemd160_56", 6002, std::string(56, 'a'),
                    "E72334B46C83CC70BEF979E15453706C95B888BE"},
        KnownAnswer{"ripemd160_64", 6002, std::string(64, 'a'),
                    "9DFB7D374AD924F3F88DE96291C33E9ABED53E32"},
        KnownAnswer{"whirlpool_31", 1001, std::string(31, 'a'),
                    "698D25826E50BFD1F4E67A1DDBE0D40FAC00C4B8F49BD17F706E2F4C5C813249A8A2B771AC"
                    "EC2A7425C20406ACBC672A2BC83A62150AF78F0D804D382658AF05"},
        KnownAnswer{"whirlpool_32", 1001, std::string(32, 'a'),
                    "661FE85E302A100BC85048438A734D219E0C006C8464F10EB2281194DB21D3B236FABB4978"
                    "18F63511A63BE7E1C5EA4009A0F937040F4BC080A68A2FFF589DAB"},
        KnownAnswer{"whirlpool_63", 1001, std::string(63, 'a'),
                    "DCA98612630DF22697EEDC2F25976F52304A5DE1B320311B52642C8BBF3896ABA26066B65F"
                    "9AA212219F6535ECE25B418013FDB9590A48F2DD3DF63F33FA7B68"},
        KnownAnswer{"adler32_no_overflow", 1000, std::string(5000000, '\xFF'), "6E0E68EE"}),
    [](const auto &info) { return std::string(info.param.tag); });

// Parameterised by algorithm id only; each test builds its own object through makeHash.
class EveryAlgorithmTest : public ::testing::TestWithParam<int32_t>
{
};

// Any split of the input, empty pieces included, gives the digest of the whole input.
TEST_P(EveryAlgorithmTest, RandomPiecesGiveSameDigest)
{
    // Seeding with the id gives each algorithm different but repeatable data. The same generator
    // then chooses the piece sizes, so the portable pass gets a different split from the CPU pass.
    std::mt19937 random(static_cast<unsigned>(GetParam()));
    // 5000 bytes covers many blocks for every block size tested here, so pieces cross block
    // boundaries in many positions.
    TBytes data(5000);
    for (uint8_t &b : data)
        b = static_cast<uint8_t>(random());
    inBothModes([&] {
        auto hash = makeHash(GetParam());
        // ComputeBytes is a one-shot call that hashes the whole buffer; its result is the
        // reference that the piecewise digests must match.
        const std::string whole = hash->ComputeBytes(data)->ToString();
        for (int round = 0; round < 20; ++round) {
            // Clears any state left by ComputeBytes or by the previous round before pieces are fed
            // in.
            hash->Initialize();
            size_t at = 0;
            while (at < data.size()) {
                // Rounds 0 to 9 use pieces of 0 to 19 bytes, mostly smaller than a block; rounds
                // 10 to 19 use 0 to 299 bytes, so some pieces span several blocks. A zero from the
                // modulo makes an empty TransformBytes call. The min keeps the last piece inside
                // the buffer: with 7 bytes left and a draw of 250, the piece is 7.
                const size_t piece =
                    std::min<size_t>(random() % (round < 10 ? 20 : 300), data.size() - at);
                // The arguments are the base pointer, an offset into it and a length, so the
                // buffer is never copied.
                hash->TransformBytes(data.data(), at, piece);
                at += piece;
            }
            // The round number in the message identifies the failing split. The ASSERT leaves the
            // lambda, and inBothModes then goes on to its next mode.
            ASSERT_EQ(hash->TransformFinal()->ToString(), whole) << "round " << round;
        }
    });
}

// Uses the empty message so that every algorithm, the CRCs included, yields a digest without any
// input.
TEST_P(EveryAlgorithmTest, DigestIsUpperCaseHexOfItsSize)
{
    auto hash = makeHash(GetParam());
    const IHashResultPtr result = hash->ComputeString("");
    const std::string text = result->ToString();
    // GetHashSize counts bytes, as the comparison with the size of the byte vector shows.
    EXPECT_EQ(result->GetBytes().size(), static_cast<size_t>(hash->GetHashSize()));
    // Two hex digits per byte. A 4-byte CRC gives 8 characters and a 64-byte SHA-512 digest gives
    // 128.
    EXPECT_EQ(text.size(), 2 * result->GetBytes().size());
    // Any lower-case letter, separator or other character makes find_first_not_of return a
    // position other than npos.
    EXPECT_EQ(text.find_first_not_of("0123456789ABCDEF"), std::string::npos);
}

TEST_P(EveryAlgorithmTest, ComputeStreamHashesFromCurrentPosition)
{
    // 70000 bytes is more than one block of any algorithm tested here, so the stream path has to
    // process many blocks.
    const std::string text(70000, 'x');
    auto hash = makeHash(GetParam());
    std::istringstream stream("prefix" + text);
    // Skips the 6 characters of "prefix", so only text remains ahead of the read position.
    stream.seekg(6);
    // Both sides use the same object, so this also checks that ComputeStream and ComputeBytes
    // reset its state between messages.
    EXPECT_EQ(hash->ComputeStream(&stream)->ToString(), hexOf(*hash, text));
    // At its end, or without a stream, the digest is that of the empty message.
    EXPECT_EQ(hash->ComputeStream(&stream)->ToString(), hexOf(*hash, ""));
    // A null stream pointer is accepted and hashed as empty input.
    EXPECT_EQ(hash->ComputeStream(nullptr)->ToString(), hexOf(*hash, ""));
}

// kSha0 is negative, and a name such as "-1" contains a character gtest rejects in test names, so
// it is named SHA0 instead.
INSTANTIATE_TEST_SUITE_P(QRLHash64Funcs, EveryAlgorithmTest, ::testing::ValuesIn(allIds()),
                         [](const auto &info) {
                             return info.param == kSha0 ? std::string("SHA0")
                                                        : std::to_string(info.param);
                         });

// Parameterised by id; only the SHA family ids listed at its instantiation are run.
class CpuCodeTest : public ::testing::TestWithParam<int32_t>
{
};

// Every length up to 300 bytes, and lengths around the groups of blocks that the vector code
// takes at once: the code for CPU extensions gives the digests of the portable code.
TEST_P(CpuCodeTest, MatchesPortableCode)
{
    // Seeding with the id makes each algorithm's data repeatable from one run to the next.
    std::mt19937 random(static_cast<unsigned>(GetParam()));
    // 1 MiB plus 77 bytes, 1048653 in all, so the longest input ends part-way through a block.
    TBytes data((1u << 20) + 77);
    for (uint8_t &b : data)
        b = static_cast<uint8_t>(random());
    // Lengths 0 to 300 cover every position within the first few blocks for 64-byte, 128-byte and
    // larger block sizes.
    std::vector<size_t> lengths;
    for (size_t n = 0; n <= 300; ++n)
        lengths.push_back(n);
    // 128 bytes is a SHA-512 block and two SHA-256 blocks. Each count of blocks is combined with
    // tails of 0, 1, 111, 112 and 127 bytes; for example 3 blocks with a tail of 111 gives 495.
    for (const size_t blocks : {3, 4, 5, 7, 8, 9, 12, 13, 16, 17, 33, 64})
        for (const size_t rest : {0, 1, 111, 112, 127})
            lengths.push_back(128 * blocks + rest);
    // The full 1048653 bytes, the only length that goes past 128 times 64 plus 127.
    lengths.push_back(data.size());
    auto hash = makeHash(GetParam());
    for (const size_t length : lengths) {
        // Copies only the prefix, so the hash sees an input that ends exactly at this length.
        const TBytes input(data.begin(), data.begin() + static_cast<ptrdiff_t>(length));
        // The same object hashes the same input in each mode, so the only difference between the
        // two runs is the switch.
        setHashCpuExtensionsEnabled(true);
        const std::string cpu = hash->ComputeBytes(input)->ToString();
        setHashCpuExtensionsEnabled(false);
        const std::string portable = hash->ComputeBytes(input)->ToString();
        // The switch is turned back on before the ASSERT, so a mismatch cannot leave the process
        // in portable mode for later tests.
        setHashCpuExtensionsEnabled(true);
        // The length in the message shows which block boundary produced the mismatch.
        ASSERT_EQ(cpu, portable) << "length " << length;
    }
}

// Ids 7001 to 7009 are the SHA-1, SHA-2 and SHA-3 ids in the known-answer tables.
INSTANTIATE_TEST_SUITE_P(QRLHash64Funcs, CpuCodeTest,
                         ::testing::Values(7001, 7002, 7003, 7004, 7005, 7006, 7007, 7008, 7009),
                         [](const auto &info) { return std::to_string(info.param); });

// Each read starts from the stream's current position, and the second argument caps the number of
// bytes consumed.
TEST(QRLHash64Funcs, ComputeStreamWithLengthStopsAtLengthOrAtStreamEnd)
{
    THashMD5 md5;
    std::istringstream stream("0123456789");
    // Reads exactly 4 bytes, "0123", and leaves the rest of the stream unread.
    EXPECT_EQ(md5.ComputeStream(&stream, 4)->ToString(), hexOf(md5, "0123"));
    // Clears any state flags so that seekg is not refused after the earlier read.
    stream.clear();
    stream.seekg(0);
    // A stream shorter than the length asked for ends the reading at its end.
    EXPECT_EQ(md5.ComputeStream(&stream, 1000)->ToString(), hexOf(md5, "0123456789"));
    // The read to the end set eofbit and possibly failbit; seekg would fail while failbit stays
    // set.
    stream.clear();
    stream.seekg(2);
    // A length of 0 reads nothing even though 8 bytes are available, so the digest is that of the
    // empty message.
    EXPECT_EQ(md5.ComputeStream(&stream, 0)->ToString(), hexOf(md5, ""));
}

// Hands out some bytes, then fails like a disk that cannot be read.
class FailingBuffer : public std::streambuf
{
protected:
    // The stream calls this when its get area is empty. The first call supplies the buffer, and
    // any later call means the reader wants more.
    int_type underflow() override
    {
        // A second underflow means all 100 bytes have been consumed, so further reading fails.
        if (m_served)
            throw std::ios_base::failure("read error");
        m_served = true;
        // Points the get area at the whole 100-byte array, which is all zero bytes.
        setg(m_data, m_data, m_data + sizeof m_data);
        // Returns the current character without advancing, as underflow must; the stream then
        // reads from the get area.
        return traits_type::to_int_type(m_data[0]);
    }

private:
    // Zero-initialised, so the bytes served are 100 zeros.
    char m_data[100] = {};
    // Set by the first underflow; from then on every refill throws.
    bool m_served = false;
};

TEST(QRLHash64Funcs, StreamReadErrorReachesCaller)
{
    FailingBuffer buffer;
    // exceptions() is left empty here, so istream catches the error thrown by the buffer and sets
    // badbit instead of letting it propagate.
    std::istream stream(&buffer);
    THashSHA2_256 sha;
    // Expects ComputeStream to report the failed read as EHashStreamError and not return a digest
    // of the first 100 bytes.
    EXPECT_THROW(sha.ComputeStream(&stream), EHashStreamError);
}

TEST(QRLHash64Funcs, ResultTextsAndComparison)
{
    // 16 bytes, so the text is 32 hex digits and the grouped text is four groups.
    const THashResult digest(TBytes{0x00, 0x01, 0xAB, 0xCD, 0xEF, 0x10, 0x20, 0x30, 0x40, 0x50,
                                    0x60, 0x70, 0x80, 0x90, 0xA0, 0xFF});
    // Leading zero bytes stay in the text as "00", and letters are upper case.
    EXPECT_EQ(digest.ToString(), "0001ABCDEF102030405060708090A0FF");
    EXPECT_EQ(digest.ToStringGrouped(false), digest.ToString());
    // Groups of 4 bytes, that is 8 hex digits, joined by '-'. 16 bytes give 3 dashes and 35
    // characters.
    EXPECT_EQ(digest.ToStringGrouped(true), "0001ABCD-EF102030-40506070-8090A0FF");

    // These 4 bytes are exactly the first 4 bytes of digest.
    const THashResult prefix(TBytes{0x00, 0x01, 0xAB, 0xCD});
    // A shorter result that matches the start of a longer one is unequal in both directions, so
    // the length counts in the comparison.
    EXPECT_FALSE(digest.IsEqualTo(prefix));
    EXPECT_FALSE(prefix.IsEqualTo(digest));
    EXPECT_TRUE(digest.IsEqualTo(THashResult(digest.GetBytes())));
    // Same length, with only the last byte differing (CD against CE).
    EXPECT_FALSE(prefix.IsEqualTo(THashResult(TBytes{0x00, 0x01, 0xAB, 0xCE})));
    // Results built from equal bytes have equal hash codes.
    EXPECT_EQ(prefix.GetHashCode(), THashResult(prefix.GetBytes()).GetHashCode());

    // An integer result is shown most significant byte first. This is the same text as the
    // adler32_check row.
    const THashResult number(uint32_t{0x091E01DE});
    EXPECT_EQ(number.ToString(), "091E01DE");
    EXPECT_EQ(number.GetUInt32(), 0x091E01DEu);
    // 0xFFFFFFFE read as a signed 32-bit value is -2 in two's complement.
    EXPECT_EQ(THashResult(uint32_t{0xFFFFFFFE}).GetInt32(), -2);
    EXPECT_EQ(THashResult(uint64_t{0x0102030405060708}).GetUInt64(), 0x0102030405060708u);
    // A 16-bit value gives 2 bytes and 4 hex digits.
    EXPECT_EQ(THashResult(uint16_t{0xBEEF}).ToString(), "BEEF");
    EXPECT_EQ(THashResult(uint8_t{0x7F}).GetUInt8(), 0x7F);
}

TEST(QRLHash64Funcs, SizesAndNames)
{
    THashSHA3_224 sha3;
    // The SHA-3 rate is (1600 - 2 × 224) / 8 = 144 bytes for a 224-bit digest; it is also the
    // block size.
    EXPECT_EQ(sha3.GetBlockSize(), 144);
    // 224 bits / 8 = 28 bytes; RIPEMD-320 below is 320 / 8 = 40.
    EXPECT_EQ(sha3.GetHashSize(), 28);
    // GetName returns the class name as written, including the T prefix.
    EXPECT_EQ(sha3.GetName(), "THashSHA3_224");
    EXPECT_EQ(THashRIPEMD320().GetHashSize(), 40);
    EXPECT_EQ(THashMD2().GetBlockSize(), 16);
    EXPECT_EQ(THashCRC32_PKZIP_REVERSED().GetName(), "THashCRC32_PKZIP_REVERSED");
}

TEST(QRLHash64Funcs, ShortDigestsAreNotTruncationsOfLongOnes)
{
    // SHA-224 starts from its own initial values, so its digest is not the first 28 bytes of
    // SHA-256, even for the same input.
    const std::string sha224 = THashSHA2_224().ComputeString("abc")->ToString();
    const std::string sha256 = THashSHA2_256().ComputeString("abc")->ToString();
    EXPECT_NE(sha224, sha256.substr(0, sha224.size()));
}

TEST(QRLHash64Funcs, TextIsHashedAsUtf8)
{
    // The two characters after "Gr" are each written as their 2 UTF-8 bytes, so the string holds 6
    // bytes.
    const std::string text = "Gr\xC3\xBC\xC3\x9F"; // "Grüß"
    THashMD5 md5;
    // With the default encoding, ComputeString hashes the string's bytes unchanged, the same bytes
    // hexOf passes to ComputeBytes.
    EXPECT_EQ(md5.ComputeString(text)->ToString(), hexOf(md5, text));
    // With THashTextEncoding::None the expected digest is that of the empty message, so no bytes
    // of the text reach the hash.
    EXPECT_EQ(md5.ComputeString(text, THashTextEncoding::None)->ToString(), hexOf(md5, ""));
}

TEST(QRLHash64Funcs, ByteOrderCopies)
{
    const uint32_t words[2] = {0x01020304, 0xA0B0C0D0};
    uint8_t bytes[8] = {};
    // Copies 8 bytes from the two words, each written most significant byte first.
    CopyBigEndian32(words, 0, bytes, 0, 8);
    EXPECT_EQ(THashResult(TBytes(bytes, bytes + 8)).ToString(), "01020304A0B0C0D0");
    const uint64_t wide = 0x0102030405060708;
    // One 64-bit word gives all 8 bytes, high byte first.
    CopyBigEndian64(&wide, 0, bytes, 0, 8);
    EXPECT_EQ(THashResult(TBytes(bytes, bytes + 8)).ToString(), "0102030405060708");
    // Copies only 4 bytes, the first word with its least significant byte first, into bytes[0..3].
    // The text is built from those 4 bytes only.
    CopyLittleEndian32(words, 0, bytes, 0, 4);
    EXPECT_EQ(THashResult(TBytes(bytes, bytes + 4)).ToString(), "04030201");
}

} // namespace
} // namespace zarnic

namespace zarnic {
namespace {

// One CRC parameter set in catalogue form. It is passed straight to the THashCRC constructor, and
// the digest of "123456789" is compared as text.
struct CrcCase
{
    const char *tag;
    // Width in bits, from 3 to 64 in the table below.
    int32_t width;
    // Given without the top bit, in the non-reflected form; reflectIn and reflectOut select the
    // bit order.
    uint64_t polynomial;
    uint64_t init;
    bool reflectIn;
    bool reflectOut;
    uint64_t xorOut;
    // The catalogue check value, passed to the constructor; the test compares only the text
    // digest.
    uint64_t check;
    const char *digest; // of "123456789"
};

class CrcParameterTest : public ::testing::TestWithParam<CrcCase>
{
};

// Parameter sets of the CRC catalogue with their published check values.
TEST_P(CrcParameterTest, GivesCatalogueCheckValue)
{
    const CrcCase &c = GetParam();
    // Builds the CRC directly from the parameters, without an algorithm id.
    THashCRC crc(c.width, c.polynomial, c.init, c.reflectIn, c.reflectOut, c.xorOut, c.check,
                 false);
    EXPECT_EQ(crc.ComputeString("123456789")->ToString(), c.digest);
    // A second call on the same object must give the same text, so ComputeString resets the
    // register to init each time.
    EXPECT_EQ(crc.ComputeString("123456789")->ToString(), c.digest);
}

// Widths of 3 to 5 give a single byte ("04", "07", "19"). The 8-bit CRC is padded to two bytes,
// "00F4", as the existing note says.
INSTANTIATE_TEST_SUITE_P(
    QRLHash64Funcs, CrcParameterTest,
    ::testing::Values(CrcCase{"crc3_gsm", 3, 0x3, 0x0, false, false, 0x7, 0x4, "04"},
                      CrcCase{"crc4_g704", 4, 0x3, 0x0, true, true, 0x0, 0x7, "07"},
                      CrcCase{"crc5_usb", 5, 0x05, 0x1F, true, true, 0x1F, 0x19, "19"},
                      CrcCase{"crc8_smbus", 8, 0x07, 0x00, false, false, 0x00, 0xF4,
                              "00F4"}, // widths 8 to 16 give two bytes
                      CrcCase{"crc16_arc", 16, 0x8005, 0x0000, true, true, 0x0000, 0xBB3D, "BB3D"},
                      CrcCase{"crc32_bzip2", 32, 0x04C11DB7, 0xFFFFFFFF, false, false, 0xFFFFFFFF,
                              0xFC891918, "FC891918"},
                      CrcCase{"crc32_iso_hdlc", 32, 0x04C11DB7, 0xFFFFFFFF, true, true, 0xFFFFFFFF,
                              0xCBF43926, "CBF43926"},
                      CrcCase{"crc64_xz", 64, 0x42F0E1EBA9EA3693, ~uint64_t(0), true, true,
                              ~uint64_t(0), 0x995DC9BBDF1939FA, "995DC9BBDF1939FA"}),
    [](const auto &info) { return std::string(info.param.tag); });

} // namespace
} // namespace zarnic
