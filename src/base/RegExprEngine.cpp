/*
 * A backtracking regular-expression engine for 8-bit and 16-bit units. SetExpression stores a
 * pattern, and CheckProgram or programReady compile it on demand into Program: a flat array of
 * nodes, each holding a kind unit, a relative offset to the next node and an operand.
 * buildOptimisation then derives how candidate start positions are found. Exec and ExecNext run
 * searchFrom, which tries the program at each candidate position using an explicit stack of choice
 * and undo frames, and stores group bounds in m_start and m_end. GetMatchPos, GetMatchLen and
 * Substitute read those bounds, Substitute together with the borrowed or owned subject text.
 */
#include "base/RegExprEngine.h"

#include "base/Utf8.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace zarnic {

namespace {

// Node kinds of the compiled program.
enum NodeKind : int {
    kEnd = 0,
    kTextStart = 1,
    kTextEnd = 2,
    kAnyChar = 3,
    kCharList = 4,
    kNotCharList = 5,
    kAlternative = 6,
    kBack = 7,
    kLiteral = 8,
    kEmpty = 9,
    kStar = 10,
    kPlus = 11,
    kDigit = 12,
    kNotDigit = 13,
    kWordChar = 14,
    kNotWordChar = 15,
    kSpaceChar = 16,
    kNotSpaceChar = 17,
    kRepeat = 18,
    kNoOp = 19,
    kLiteralNoCase = 20,
    kCharListNoCase = 21,
    kNotCharListNoCase = 22,
    kLoopEntry = 23,
    kLoop = 24,
    kTinySet = 25,
    kNotTinySet = 26,
    kFullSet = 27,
    kBackRef = 28,
    kBackRefNoCase = 29,
    kLazyStar = 30,
    kLazyPlus = 31,
    kLazyRepeat = 32,
    kLazyLoop = 33,
    kLineStart = 34,
    kLineEnd = 35,
    kAnyButLineBreak = 36,
    kWordBoundary = 37,
    kNotWordBoundary = 38,
    // Marks the start of a loop of alternatives, so that an iteration that consumed nothing
    // ends the loop instead of spinning.
    kLoopReset = 39,
    // Group n, from 1 to kMaxGroups, opens with kGroupOpen + n - 1 and closes with kGroupClose + n
    // - 1; isGroupOpen and isGroupClose test these ranges.
    kGroupOpen = 40,
    kGroupClose = 55,
};

// Backtracking stack entries.
enum FrameKind : int32_t {
    // A Choice frame resumes at another branch. Start, End, Level, Counter and Register frames
    // hold a value to restore when popped. The last four kinds resume a counted loop or a
    // single-character repeat with another choice.
    kFrameChoice,
    kFrameStart,
    kFrameEnd,
    kFrameLevel,
    kFrameCounter,
    kFrameRegister,
    kFrameLoopExit,
    kFrameLazyLoop,
    kFrameGreedy,
    kFrameLazy,
};

// The lookups a node reads while matching, built from the public lists.
constexpr unsigned kUsesLines = 1;
constexpr unsigned kUsesWords = 2;
constexpr unsigned kUsesSpaces = 4;
constexpr unsigned kUsesInvert = 8;

// emitNode and insertNode collect these bits into m_lookupsUsed, so programReady rebuilds only the
// sets the compiled program can read.
constexpr unsigned lookupsOf(int kind)
{
    switch (kind) {
    case kAnyButLineBreak:
    case kLineStart:
    case kLineEnd:
        return kUsesLines;
    case kWordChar:
    case kNotWordChar:
    case kWordBoundary:
    case kNotWordBoundary:
        return kUsesWords;
    case kSpaceChar:
    case kNotSpaceChar:
        return kUsesSpaces;
    case kLiteralNoCase:
    case kCharListNoCase:
    case kNotCharListNoCase:
    case kBackRefNoCase:
        return kUsesInvert;
    default:
        return 0;
    }
}

// Every compiled program starts with this unit; CheckProgram and programReady refuse a program
// without it, recording error 1004.
constexpr int kCheckValue = 216;
// kBoundInfinite is the maximum of an open bound {n,} and of counted loops for * and +; kStarMax,
// one higher, is the maximum of * and + over a single character.
constexpr int32_t kBoundInfinite = 2147483646;
constexpr int32_t kStarMax = 2147483647;
// Capture groups are numbered 1 to 14, and a 15th opening bracket records error 102.
constexpr int kMaxGroups = 14;
// Nesting depth of counted loops; levels 1 to 10 index m_counter and m_iterStart.
constexpr int kMaxLoopLevels = 10;
// A search may take kBaseSteps plus kStepsPerChar for each subject unit plus one: a 1,000-unit
// subject allows 10,256,256 steps before kRegExprErrorMatchLimit.
constexpr int64_t kBaseSteps = 10'000'000;
constexpr int64_t kStepsPerChar = 256;
// At most 4,194,304 backtracking frames; needing more ends the search as a hit limit.
constexpr size_t kMaxFrames = size_t(1) << 22;

struct ErrorText
{
    int32_t Code;
    const char *English;
    const char *German;
};

// ErrorMsg looks codes up here and takes the German text when Language is 1; a code not listed
// gets an unknown-error text.
constexpr ErrorText kErrorTexts[] = {
    {0, "No Errors", "Keine Fehler"},
    {100, "Null Argument", "Null Argument"},
    {101, "Regular Expression Too Big", "Regulärer Ausdruck ist zu lang"},
    {102, "Too Many Brackets ()", "Zu viele Klammern"},
    {103, "Unmatched Bracket ()", "Fehlende Klammer ()"},
    {104, "Unmatched Bracket ()", "Fehlende Klammer ()"},
    {105, "Junk On End", "Fehlerhaftes Ende des regulären Ausdrucks"},
    {106, "*+ Operand Could Be Empty", "*+ Operant kann leer sein"},
    {107, "Nested *?+", "Verschachteltes *?+"},
    {108, "Bad Hex Digit", "Falsche HEX Zahl"},
    {109, "Invalid [] Range", "Invalide Menge []"},
    {110, "Trailing \\", "Abschließendes \\"},
    {111, "No Hex Code After \\x", "Kein HEX Code nach \\x"},
    {112, "Hex Code After \\x Too Big", "HEX Code nach \\x zu groß"},
    {113, "Unmatched []", "Fehlende Klammer []"},
    {114, "Internal Urp", "Internal Urp"},
    {115, "Meta Character ?+*{ without reference", "Metazeichen ?+*{ ohne Bezug"},
    {116, "Trailing \\", "Abschließendes \\"},
    {119, "RarseAtom Internal Disaster", "RarseAtom Internal Disaster"},
    {122, "Braces Argument Too Big", "Quantor {} zu groß"},
    {124, "Brace Min Param Greater then Max", "Min-Quantor größer als Max-Quantor"},
    {125, "Unclosed (?#Comment)", "Ungeschlossener (?#Kommentar)"},
    {127, "Urecognized Modifier", "Unbekannter Modifikator"},
    {128, "LinePairedSeparator must countain two different chars or no chars at all",
     "LinePairedSeparator muss zwei verschiedene oder kein Char enthalten"},
    {kRegExprErrorMatchLimit, "Match Limit Exceeded", "Suchlimit überschritten"},
};

bool isDigitChar(uint32_t c)
{
    return c >= '0' && c <= '9';
}

// Returns -1 for a character that is not a hex digit; decodeEscape then records error 108.
int hexValue(uint32_t c)
{
    if (c >= '0' && c <= '9')
        return int(c - '0');
    if (c >= 'a' && c <= 'f')
        return int(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return int(c - 'A' + 10);
    return -1;
}

// These characters end a literal run. '{' is one of them, so a run stops before a possible bound;
// ']' and '}' are not, and outside a class they read as plain characters.
bool isMetaChar(uint32_t c)
{
    switch (c) {
    case '^':
    case '$':
    case '.':
    case '[':
    case '(':
    case ')':
    case '|':
    case '?':
    case '+':
    case '*':
    case '\\':
    case '{':
        return true;
    default:
        return false;
    }
}

bool isQuantifierChar(uint32_t c)
{
    return c == '*' || c == '+' || c == '?' || c == '{';
}

// Whitespace that modifier X skips in a pattern.
bool isPatternSpace(uint32_t c)
{
    return c == 9 || c == 10 || c == 13 || c == 32;
}

bool isGroupOpen(int kind)
{
    return kind >= kGroupOpen && kind < kGroupOpen + kMaxGroups;
}

bool isGroupClose(int kind)
{
    return kind >= kGroupClose && kind < kGroupClose + kMaxGroups;
}

// Tests bit c % 64 of word c / 64 in a 256-bit map, so c = 200 is bit 8 of word 3. Callers keep c
// below 256.
bool testBit(const std::array<uint64_t, 4> &bits, uint32_t c)
{
    return (bits[c >> 6] >> (c & 63)) & 1;
}

void setBit(std::array<uint64_t, 4> &bits, uint32_t c)
{
    bits[c >> 6] |= uint64_t(1) << (c & 63);
}

#if defined(__SSE2__)
// Copies one unit into every lane of a 128-bit vector, in byte lanes or 16-bit lanes depending on
// CharT.
template <class CharT>
__m128i splat(CharT c)
{
    if constexpr (sizeof(CharT) == 1)
        return _mm_set1_epi8(static_cast<char>(c));
    else
        return _mm_set1_epi16(static_cast<short>(c));
}

template <class CharT>
__m128i equalUnits(__m128i v, __m128i want)
{
    if constexpr (sizeof(CharT) == 1)
        return _mm_cmpeq_epi8(v, want);
    else
        return _mm_cmpeq_epi16(v, want);
}

// One bit a unit for two vectors of compare results.
template <class CharT>
uint64_t unitBits(__m128i low, __m128i high)
{
    // For bytes each movemask already gives one bit per unit. For 16-bit units the
    // signed-saturating pack first narrows each all-ones or all-zero lane to one byte, so the
    // packed vector's movemask gives one bit per unit for both halves.
    if constexpr (sizeof(CharT) == 1)
        return uint64_t(uint32_t(_mm_movemask_epi8(low))) |
               (uint64_t(uint32_t(_mm_movemask_epi8(high))) << 16);
    else
        return uint32_t(_mm_movemask_epi8(_mm_packs_epi16(low, high)));
}
#endif

// Index of the first unit in [0, n) that equals one of the wanted ones; n when there is none.
// 64 bytes a step: subjects can be megabytes long.
template <class CharT, size_t K>
size_t findAnySse2(const CharT *s, size_t n, const std::array<CharT, K> &want)
{
    // i counts units, not bytes.
    size_t i = 0;
#if defined(__SSE2__)
    constexpr size_t kLane = 16 / sizeof(CharT);
    __m128i splats[K];
    for (size_t k = 0; k < K; ++k)
        splats[k] = splat(want[k]);
    auto hits = [&](size_t at) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + at));
        __m128i h = equalUnits<CharT>(v, splats[0]);
        for (size_t k = 1; k < K; ++k)
            h = _mm_or_si128(h, equalUnits<CharT>(v, splats[k]));
        return h;
    };
    // Four vectors per step, 64 bytes. The common case with no hit costs one OR and one movemask.
    // On a hit the per-unit bits are put together, 2 * kLane per pair of vectors, so countr_zero
    // gives the unit index directly.
    for (; i + 4 * kLane <= n; i += 4 * kLane) {
        const __m128i h0 = hits(i);
        const __m128i h1 = hits(i + kLane);
        const __m128i h2 = hits(i + 2 * kLane);
        const __m128i h3 = hits(i + 3 * kLane);
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(h0, h1), _mm_or_si128(h2, h3))) == 0)
            continue;
        const uint64_t bits = unitBits<CharT>(h0, h1) | (unitBits<CharT>(h2, h3) << (2 * kLane));
        return i + size_t(std::countr_zero(bits));
    }
    // Single vectors for the rest. Here movemask has one bit per byte, so a 16-bit unit's index is
    // the bit index halved.
    for (; i + kLane <= n; i += kLane) {
        const int mask = _mm_movemask_epi8(hits(i));
        if (mask != 0)
            return i + size_t(std::countr_zero(uint32_t(mask))) / sizeof(CharT);
    }
#endif
    // The last units one at a time; without SSE2 this loop does the whole scan.
    for (; i < n; ++i) {
        for (CharT c : want) {
            if (s[i] == c)
                return i;
        }
    }
    return n;
}

#if defined(__x86_64__)
// The same scan with 32-byte vectors, twice as fast on text that is in the cache already.
template <class CharT, size_t K>
[[gnu::target("avx2")]] size_t findAnyAvx2(const CharT *s, size_t n,
                                            const std::array<CharT, K> &want)
{
    // Two 32-byte vectors per step. Movemask bits are per byte, so the bit index is divided by the
    // unit size.
    constexpr size_t kLane = 32 / sizeof(CharT);
    __m256i splats[K];
    for (size_t k = 0; k < K; ++k) {
        if constexpr (sizeof(CharT) == 1)
            splats[k] = _mm256_set1_epi8(static_cast<char>(want[k]));
        else
            splats[k] = _mm256_set1_epi16(static_cast<short>(want[k]));
    }
    size_t i = 0;
    for (; i + 2 * kLane <= n; i += 2 * kLane) {
        // Asking for the text well ahead keeps more of it on the way from memory.
        _mm_prefetch(reinterpret_cast<const char *>(s + i) + 4096, _MM_HINT_T0);
        __m256i h[2];
        for (size_t half = 0; half < 2; ++half) {
            const __m256i v =
                _mm256_loadu_si256(reinterpret_cast<const __m256i *>(s + i + half * kLane));
            h[half] = _mm256_setzero_si256();
            for (size_t k = 0; k < K; ++k) {
                h[half] = _mm256_or_si256(h[half], sizeof(CharT) == 1
                                                       ? _mm256_cmpeq_epi8(v, splats[k])
                                                       : _mm256_cmpeq_epi16(v, splats[k]));
            }
        }
        const __m256i any = _mm256_or_si256(h[0], h[1]);
        if (_mm256_testz_si256(any, any))
            continue;
        const uint64_t bits = uint64_t(uint32_t(_mm256_movemask_epi8(h[0]))) |
                              (uint64_t(uint32_t(_mm256_movemask_epi8(h[1]))) << 32);
        return i + size_t(std::countr_zero(bits)) / sizeof(CharT);
    }
    // For the fewer than 2 * kLane units left, the SSE2 scan's index is added to i.
    return i + findAnySse2(s + i, n - i, want);
}

// Read once at start-up; findAny takes the AVX2 scan only when this is true.
const bool kCpuHasAvx2 = __builtin_cpu_supports("avx2");
#endif

template <class CharT, size_t K>
size_t findAny(const CharT *s, size_t n, const std::array<CharT, K> &want)
{
#if defined(__x86_64__)
    if (kCpuHasAvx2 && n >= 64)
        return findAnyAvx2(s, n, want);
#endif
    return findAnySse2(s, n, want);
}

size_t findUnit(const char *s, size_t n, char c)
{
    // memchr scans bytes; the 16-bit overload below uses the vector scan instead.
    const void *hit = std::memchr(s, c, n);
    return hit ? size_t(static_cast<const char *>(hit) - s) : n;
}

size_t findUnit(const char16_t *s, size_t n, char16_t c)
{
    return findAny<char16_t, 1>(s, n, {c});
}

// Index of the first a or b in [0, n); n when there is none.
template <class CharT>
size_t findEither(const CharT *s, size_t n, CharT a, CharT b)
{
    // Equal values need only a search for one unit.
    return a == b ? findUnit(s, n, a) : findAny<CharT, 2>(s, n, {a, b});
}

// Index of the first a, b or 0 in [0, n); n when there is none.
size_t findEitherOrZero(const char *s, size_t n, char a, char b)
{
    if (a == b) {
        // The subject of a search always holds a 0 at its size, so strchrnul stops in time.
        const size_t at = size_t(strchrnul(s, a) - s);
        return std::min(at, n);
    }
    // 0 is one of the wanted units, so the scan stops at the end of the subject as well as at a
    // candidate.
    return findAny<char, 3>(s, n, {a, b, 0});
}

size_t findEitherOrZero(const char16_t *s, size_t n, char16_t a, char16_t b)
{
    if (a == b)
        return findAny<char16_t, 2>(s, n, {a, 0});
    return findAny<char16_t, 3>(s, n, {a, b, 0});
}

// The texts this file writes in its source are UTF-8: the 8-bit build keeps their bytes and the
// 16-bit build converts them.
template <class CharT>
std::basic_string<CharT> fromUtf8(const char *text)
{
    if constexpr (sizeof(CharT) == 1)
        return std::basic_string<CharT>(text);
    else
        return utf8::ToUtf16(text);
}

} // namespace

// Units of a 32-bit value, of a node header, and of the 256-bit map of a class.
template <class CharT>
struct Layout
{
    // For char a header is 1 + 4 = 5 units and a class map 32 units; for char16_t they are 1 + 2 =
    // 3 and 16.
    static constexpr int32_t IntUnits = int32_t(4 / sizeof(CharT));
    static constexpr int32_t Header = 1 + IntUnits;
    static constexpr uint32_t UnitBits = uint32_t(8 * sizeof(CharT));
    static constexpr int32_t MapUnits = int32_t(256 / UnitBits);
};

// Collects a bracket class before it is written: characters below 256 go into a bit map, larger
// ones become inclusive ranges. count counts only the map.
template <class CharT>
class RegExprEngine<CharT>::ClassBuilder
{
public:
    std::array<uint64_t, 4> Low{};
    std::vector<std::pair<uint32_t, uint32_t>> High;

    void add(uint32_t c)
    {
        if (c < 256)
            setBit(Low, c);
        else
            High.emplace_back(c, c);
    }
    // A range that crosses 255 is split. For example, 200 to 300 sets bits 200 to 255 and adds the
    // range 256 to 300.
    void addRange(uint32_t lo, uint32_t hi)
    {
        for (uint32_t c = lo; c <= std::min<uint32_t>(hi, 255); ++c)
            setBit(Low, c);
        if (hi >= 256)
            High.emplace_back(std::max<uint32_t>(lo, 256), hi);
    }
    template <class S>
    void addAll(const S &chars)
    {
        for (auto ch : chars)
            add(std::make_unsigned_t<decltype(ch)>(ch));
    }
    int count() const
    {
        int n = 0;
        for (uint64_t w : Low)
            n += std::popcount(w);
        return n;
    }
};

// ---------------------------------------------------------------------------------------------
// Character sets

template <class CharT>
void RegExprEngine<CharT>::CharSet::clear()
{
    Low.fill(0);
    High.clear();
}

// Characters from 256 on are kept as units of a string, which has searches one by one.
template <class CharT>
void RegExprEngine<CharT>::CharSet::add(uint32_t c)
{
    if (c < 256)
        setBit(Low, c);
    else
        High.push_back(static_cast<CharT>(c));
}

template <class CharT>
bool RegExprEngine<CharT>::CharSet::has(uint32_t c) const
{
    if (c < 256)
        return testBit(Low, c);
    return High.find(static_cast<CharT>(c)) != TString::npos;
}

// ---------------------------------------------------------------------------------------------
// Creation and settings

template <class CharT>
RegExprEngine<CharT>::RegExprEngine()
    : Modifiers(kRegExprModifierR | kRegExprModifierS | kRegExprModifierG),
      InvertCase(&RegExprEngine::InvertCaseChar), m_pairHead(CharT(13)), m_pairTail(CharT(10))
{
    // Modifiers R, S and G are on by default. The pair head and tail start as 13 and 10 but count
    // only after SetLinePairedSeparator assigns them. The 16-bit word list adds umlauts, ß and
    // '_', and its line separators add further break characters.
    SpaceCharacters = fromUtf8<CharT>(" \t\n\r\f");
    if constexpr (sizeof(CharT) == 1) {
        WordCharacters = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
        LineSeparatorChars = "\r\n";
    } else {
        WordCharacters = u"0123456789aäbcdefghijklmnoöpqrsßtuüvwxyzAÄBCDEFGHIJKLMNOÖPQRSTUÜVWXYZ_";
        LineSeparatorChars = u"\r\n\v\f\u2028\u2029\u0085";
    }
    // -1 marks a slot that has not matched.
    m_start.fill(-1);
    m_end.fill(-1);
}

template <class CharT>
RegExprEngine<CharT>::~RegExprEngine() = default;

template <class CharT>
void RegExprEngine<CharT>::SetExpression(const TString &pattern)
{
    // The pattern ends at its first 0 unit. Setting the same text again keeps a compiled program;
    // otherwise the program is cleared and the next search compiles it.
    const TString p = pattern.substr(0, pattern.find(CharT(0)));
    if (m_hasExpression && m_compiled && p == m_expression)
        return;
    m_compiled = false;
    m_expression = p;
    // An empty pattern leaves m_hasExpression false, so the next search's compile records error
    // 100.
    m_hasExpression = !p.empty();
    // An empty pattern drops the old program too, so it can no longer match.
    InvalidateProgram();
}

template <class CharT>
void RegExprEngine<CharT>::Compile()
{
    // Compiles now instead of at the next search; without a pattern it records error 1003.
    if (!m_hasExpression) {
        Error(1003);
        return;
    }
    compileExpression();
}

template <class CharT>
void RegExprEngine<CharT>::InvalidateProgram()
{
    Program.clear();
}

// Index 1 to 6 maps to bit index - 1, so index 3 is the value 4. The change takes effect at the
// next search, when CheckProgram recompiles because Modifiers no longer matches the modifiers the
// program was built with.
template <class CharT>
void RegExprEngine<CharT>::SetModifier(int index, bool on)
{
    if (index < 1 || index > 6) {
        Error(1013);
        return;
    }
    const uint32_t bit = uint32_t(1) << (index - 1);
    if (on)
        Modifiers |= bit;
    else
        Modifiers &= ~bit;
}

// Applies letters such as "i-x" to modifiers: letters before '-' set their bit and letters after
// it clear theirs. Any other character returns false, with modifiers possibly changed in part
// already.
template <class CharT>
bool RegExprEngine<CharT>::ParseModifierLetters(const TString &letters, uint32_t &modifiers)
{
    bool clearing = false;
    for (CharT ch : letters) {
        uint32_t bit = 0;
        switch (UChar(ch)) {
        case '-':
            clearing = true;
            continue;
        case 'i':
        case 'I':
            bit = kRegExprModifierI;
            break;
        case 'r':
        case 'R':
            bit = kRegExprModifierR;
            break;
        case 's':
        case 'S':
            bit = kRegExprModifierS;
            break;
        case 'g':
        case 'G':
            bit = kRegExprModifierG;
            break;
        case 'm':
        case 'M':
            bit = kRegExprModifierM;
            break;
        case 'x':
        case 'X':
            bit = kRegExprModifierX;
            break;
        default:
            return false;
        }
        if (clearing)
            modifiers &= ~bit;
        else
            modifiers |= bit;
    }
    return true;
}

// Two different units set a pair that counts as one line break; the empty text removes the pair;
// anything else records error 128. Only a real change drops the program, because the compiler
// reads the pair (line mode, first characters) as well as the matcher.
template <class CharT>
void RegExprEngine<CharT>::SetLinePairedSeparator(const TString &separator)
{
    if (separator.size() == 2 && separator[0] != separator[1]) {
        if (m_pairAssigned && m_pairHead == separator[0] && m_pairTail == separator[1])
            return;
        m_pairAssigned = true;
        m_pairHead = separator[0];
        m_pairTail = separator[1];
        InvalidateProgram();
    } else if (separator.empty()) {
        if (!m_pairAssigned)
            return;
        m_pairAssigned = false;
        InvalidateProgram();
    } else {
        Error(128);
    }
}

// The full check before a search. It drops the program when Modifiers has changed since it was
// built, rebuilds all lookups and compiles when no program exists.
template <class CharT>
bool RegExprEngine<CharT>::CheckProgram()
{
    if (!Program.empty() && Modifiers != m_programModifiers)
        InvalidateProgram();
    rebuildSets();
    if (Program.empty())
        compileExpression();
    if (Program.empty())
        return false;
    if (UChar(Program[0]) != kCheckValue) {
        Error(1004);
        return false;
    }
    return true;
}

template <class CharT>
void RegExprEngine<CharT>::rebuildSets()
{
    refreshLookups(kUsesLines | kUsesWords | kUsesSpaces | kUsesInvert);
}

// Rebuilds the named lookups whose lists changed since they were built; the lists rarely
// change, so this mostly compares. memcmp: the character traits of 16-bit strings compare unit
// by unit.
template <class CharT>
void RegExprEngine<CharT>::refreshLookups(unsigned which)
{
    auto refresh = [this, which](unsigned bit, CharSet &set, TString &built, const TString &list) {
        if (!(which & bit))
            return;
        if ((m_lookupsBuilt & bit) && built.size() == list.size() &&
            std::memcmp(built.data(), list.data(), list.size() * sizeof(CharT)) == 0)
            return;
        m_lookupsBuilt |= bit;
        built = list;
        set.clear();
        for (CharT c : list)
            set.add(UChar(c));
    };
    refresh(kUsesLines, m_lineSet, m_builtLines, LineSeparatorChars);
    refresh(kUsesWords, m_wordSet, m_builtWords, WordCharacters);
    refresh(kUsesSpaces, m_spaceSet, m_builtSpaces, SpaceCharacters);
    // The case table is keyed on the InvertCase function pointer, not on its results: another
    // function rebuilds all 256 entries, and a null pointer leaves every unit unchanged.
    if ((which & kUsesInvert) && (!(m_lookupsBuilt & kUsesInvert) || m_builtInvert != InvertCase)) {
        m_lookupsBuilt |= kUsesInvert;
        m_builtInvert = InvertCase;
        for (uint32_t c = 0; c < 256; ++c)
            m_invTable[c] = InvertCase ? InvertCase(CharT(c)) : CharT(c);
    }
}

// CheckProgram for the searches: a compiled program whose modifiers still hold only needs the
// lookups it reads brought up to date.
template <class CharT>
bool RegExprEngine<CharT>::programReady()
{
    // A missing program or changed Modifiers takes the full CheckProgram path, which compiles.
    if (Program.empty() || Modifiers != m_programModifiers)
        return CheckProgram();
    if (m_lookupsUsed != 0)
        refreshLookups(m_lookupsUsed);
    if (UChar(Program[0]) != kCheckValue) {
        Error(1004);
        return false;
    }
    return true;
}

// Units below 256 come from the table refreshLookups built; larger ones call InvertCase, or stay
// as they are when it is null.
template <class CharT>
uint32_t RegExprEngine<CharT>::inv(uint32_t c) const
{
    if (c < 256)
        return UChar(m_invTable[c]);
    return InvertCase ? UChar(InvertCase(CharT(c))) : c;
}

template <class CharT>
CharT RegExprEngine<CharT>::InvertCaseChar(CharT c)
{
    // In a UTF-8 locale a single byte from 128 on is no letter of its own, so only ASCII
    // letters change case, in both builds.
    const uint32_t v = UChar(c);
    if (v >= 'a' && v <= 'z')
        return CharT(v - 32);
    if (v >= 'A' && v <= 'Z')
        return CharT(v + 32);
    return c;
}

// ---------------------------------------------------------------------------------------------
// Errors

template <class CharT>
void RegExprEngine<CharT>::Error(int32_t code)
{
    // Errors are recorded, not thrown. m_noError turns false, and the message is kept as UTF-8 in
    // both builds. m_errorPos is the pattern index while compiling and 0 otherwise.
    m_noError = false;
    const TString msg = ErrorMsg(code);
    if constexpr (sizeof(CharT) == 1)
        m_lastErrorMessage = msg;
    else
        m_lastErrorMessage = utf8::FromUtf16(msg);
    m_errorPos = m_compiling ? int32_t(m_pos) : 0;
}

template <class CharT>
auto RegExprEngine<CharT>::ErrorMsg(int32_t code) const -> TString
{
    const bool german = Language == 1;
    for (const ErrorText &t : kErrorTexts) {
        if (t.Code == code)
            return fromUtf8<CharT>(german ? t.German : t.English);
    }
    return fromUtf8<CharT>(german ? "Unbekannter Fehler" : "Unknown Error");
}

// ---------------------------------------------------------------------------------------------
// Program writing

template <class CharT>
int32_t RegExprEngine<CharT>::readInt(int32_t at) const
{
    // An integer spans IntUnits units in the machine's byte order; memcpy puts no alignment demand
    // on Program.
    int32_t v;
    std::memcpy(&v, Program.data() + at, 4);
    return v;
}

template <class CharT>
void RegExprEngine<CharT>::writeInt(int32_t at, int32_t v)
{
    std::memcpy(Program.data() + at, &v, 4);
}

// Appends the kind plus a next offset of 0, which nextOf reads as no next node, and returns the
// node's index. The caller appends the operand.
template <class CharT>
int32_t RegExprEngine<CharT>::emitNode(int kind)
{
    m_lookupsUsed |= lookupsOf(kind);
    const auto at = int32_t(Program.size());
    Program.push_back(static_cast<CharT>(kind));
    Program.resize(Program.size() + Layout<CharT>::IntUnits, CharT(0));
    return at;
}

template <class CharT>
void RegExprEngine<CharT>::emitInt(int32_t v)
{
    const size_t at = Program.size();
    Program.resize(at + Layout<CharT>::IntUnits);
    writeInt(int32_t(at), v);
}

// Inserts a node with its integer operands before index at, shifting everything from at on. Next
// offsets are relative, so links among the shifted nodes stay right. In parseQuantified the
// element at at has just been parsed, and no earlier node links into it yet. The new node's own
// next offset is 0.
template <class CharT>
void RegExprEngine<CharT>::insertNode(int kind, int32_t at, std::initializer_list<int32_t> ints)
{
    m_lookupsUsed |= lookupsOf(kind);
    const int32_t size = Layout<CharT>::Header + int32_t(ints.size()) * Layout<CharT>::IntUnits;
    Program.insert(Program.begin() + at, size_t(size), CharT(0));
    Program[at] = static_cast<CharT>(kind);
    int32_t w = at + Layout<CharT>::Header;
    for (int32_t v : ints) {
        writeInt(w, v);
        w += Layout<CharT>::IntUnits;
    }
}

// The offset is relative to the node and can be negative, as from kBack back to its alternative. 0
// ends the chain and gives -1; a node at 40 with offset 12 leads to 52.
template <class CharT>
int32_t RegExprEngine<CharT>::nextOf(int32_t node) const
{
    const int32_t off = readInt(node + 1);
    return off == 0 ? -1 : node + off;
}

// Walks from chain to its last node, the one whose offset is still 0, and points that node at
// target. This strings together both the terms of a sequence and the alternative nodes of an
// alternation.
template <class CharT>
void RegExprEngine<CharT>::linkTail(int32_t chain, int32_t target)
{
    if (chain < 0)
        return;
    int32_t scan = chain;
    for (int32_t t = nextOf(scan); t >= 0; t = nextOf(scan))
        scan = t;
    writeInt(scan + 1, target - scan);
}

// Links the last node of an alternative's branch, its operand at node + Header, to target. Other
// nodes are left alone, so parseAlternatives can call this on every node of its list, group marks
// included.
template <class CharT>
void RegExprEngine<CharT>::linkOperandTail(int32_t node, int32_t target)
{
    if (node < 0 || UChar(Program[node]) != kAlternative)
        return;
    linkTail(node + Layout<CharT>::Header, target);
}

// ---------------------------------------------------------------------------------------------
// Parsing

template <class CharT>
uint32_t RegExprEngine<CharT>::peek(size_t ahead) const
{
    // Gives 0 past the pattern's end. No pattern unit is 0, because SetExpression cuts the text at
    // the first 0.
    const size_t at = m_pos + ahead;
    return at < m_pat.size() ? UChar(m_pat[at]) : 0;
}

// Lookups are rebuilt before parsing because emitClass and emitListClass read the word and space
// lists and the case table. kCheckValue takes index 0, so the top-level alternative starts at
// index 1, where runProgram and buildOptimisation begin. A failed parse leaves Program empty.
template <class CharT>
void RegExprEngine<CharT>::compileExpression()
{
    m_compiling = true;
    m_pos = 0;
    InvalidateProgram();
    m_compiled = false;
    m_lookupsUsed = 0;
    rebuildSets();
    if (!m_hasExpression) {
        Error(100);
        m_compiling = false;
        return;
    }
    // m_programModifiers lets CheckProgram detect later changes; m_compileModifiers is the working
    // copy that (?...) forms change while parsing.
    m_programModifiers = Modifiers;
    m_compileModifiers = Modifiers;
    m_pat = m_expression;
    m_groupsOpened = 1;
    m_registerCount = 0;
    Program.reserve(m_pat.size() * 2 + 16);
    emitUnit(kCheckValue);
    Flags flags;
    const bool ok = parseAlternatives(false, flags) >= 0;
    if (ok)
        buildOptimisation(flags);
    else
        InvalidateProgram();
    // One register per loop of alternatives, sized and set to -1 after each compile.
    m_registers.assign(size_t(m_registerCount), -1);
    m_compiled = ok;
    m_compiling = false;
    m_pos = 0;
}

// Parses branches separated by '|' up to ')' or the end. Each branch is a kAlternative node with
// its term chain as operand, and the alternatives are linked to each other through their next
// offsets. For a group, ret is the open node, whose next leads to the first branch.
template <class CharT>
int32_t RegExprEngine<CharT>::parseAlternatives(bool group, Flags &flags)
{
    int32_t ret = -1;
    int groupNo = 0;
    flags = {};
    if (group) {
        // Groups are numbered in the order of their opening brackets.
        if (m_groupsOpened > kMaxGroups) {
            Error(102);
            return -1;
        }
        groupNo = m_groupsOpened++;
        ret = emitNode(kGroupOpen + groupNo - 1);
    }
    const uint32_t savedModifiers = m_compileModifiers;
    Flags seqFlags;
    int32_t branch = parseSequence(seqFlags);
    if (branch < 0)
        return -1;
    if (ret >= 0)
        linkTail(ret, branch);
    else
        ret = branch;
    flags.HasWidth = seqFlags.HasWidth;
    flags.StartsWithStar = seqFlags.StartsWithStar;
    while (!atEnd() && cur() == '|') {
        ++m_pos;
        branch = parseSequence(seqFlags);
        if (branch < 0)
            return -1;
        linkTail(ret, branch);
        // The alternation has width only when every branch has it, and starts with a star when any
        // branch does.
        flags.HasWidth = flags.HasWidth && seqFlags.HasWidth;
        flags.StartsWithStar = flags.StartsWithStar || seqFlags.StartsWithStar;
    }
    const int32_t ender = emitNode(group ? kGroupClose + groupNo - 1 : kEnd);
    linkTail(ret, ender);
    // The last alternative and the tail of every branch lead to the ender (kEnd at top level, the
    // group's close node inside a group), so matching goes on after the alternation whichever
    // branch matched.
    for (int32_t br = ret; br >= 0; br = nextOf(br))
        linkOperandTail(br, ender);
    if (group) {
        if (atEnd() || cur() != ')') {
            Error(103);
            return -1;
        }
        ++m_pos;
    } else if (!atEnd()) {
        Error(cur() == ')' ? 104 : 105);
        return -1;
    }
    // Modifiers changed by (?...) inside this group stop applying when it ends.
    m_compileModifiers = savedModifiers;
    return ret;
}

// The kAlternative node comes first, so the terms emitted right after its header form its operand,
// each linked after the one before. A branch without terms gets a kEmpty node, so its operand is
// never missing.
template <class CharT>
int32_t RegExprEngine<CharT>::parseSequence(Flags &flags)
{
    flags = {};
    const int32_t ret = emitNode(kAlternative);
    int32_t chain = -1;
    while (!atEnd() && cur() != '|' && cur() != ')') {
        Flags termFlags;
        const int32_t latest = parseQuantified(termFlags);
        if (latest < 0)
            return -1;
        flags.HasWidth = flags.HasWidth || termFlags.HasWidth;
        // StartsWithStar comes from the first term only; width can come from any term.
        if (chain < 0)
            flags.StartsWithStar = termFlags.StartsWithStar;
        else
            linkTail(chain, latest);
        chain = latest;
    }
    if (chain < 0)
        emitNode(kEmpty);
    return ret;
}

// m_pos is at '{'. Accepts {n}, {n,} and {n,m} in decimal digits and leaves m_pos on the '}'.
// Anything else, such as {,5} or {3, 4}, returns false, and the caller then reads the '{' as a
// literal. A number of more than eight digits records error 122 and counts as 0, so every value
// stays below 100,000,000.
template <class CharT>
bool RegExprEngine<CharT>::parseBound(int32_t &minCount, int32_t &maxCount)
{
    const size_t n = m_pat.size();
    auto digitsFrom = [&](size_t i) {
        while (i < n && isDigitChar(UChar(m_pat[i])))
            ++i;
        return i;
    };
    const size_t minBegin = m_pos + 1;
    const size_t minEnd = digitsFrom(minBegin);
    if (minEnd == minBegin || minEnd >= n)
        return false;
    size_t maxBegin = 0;
    size_t maxEnd = 0;
    size_t close = minEnd;
    const bool single = UChar(m_pat[minEnd]) == '}';
    if (!single) {
        if (UChar(m_pat[minEnd]) != ',')
            return false;
        maxBegin = minEnd + 1;
        maxEnd = digitsFrom(maxBegin);
        if (maxEnd >= n || UChar(m_pat[maxEnd]) != '}')
            return false;
        close = maxEnd;
    }
    auto number = [&](size_t b, size_t e) {
        if (e - b > 8) {
            Error(122);
            return int32_t(0);
        }
        int32_t v = 0;
        for (size_t i = b; i < e; ++i)
            v = v * 10 + int32_t(UChar(m_pat[i]) - '0');
        return v;
    };
    minCount = number(minBegin, minEnd);
    if (single)
        maxCount = minCount;
    else if (maxEnd == maxBegin)
        maxCount = kBoundInfinite;
    else
        maxCount = number(maxBegin, maxEnd);
    m_pos = close;
    return true;
}

// Parses one element and an optional quantifier, then rewrites the element's nodes into a repeat.
// A single-character element (Simple) gets one kStar, kPlus or kRepeat node in front, with the
// element as its operand. A longer one becomes a loop of alternatives guarded by a register
// (greedy * and +), a pair of alternatives (greedy ?), or a counted loop. New nodes go in front of
// the element, so ret then names the new first node.
template <class CharT>
int32_t RegExprEngine<CharT>::parseQuantified(Flags &flags)
{
    constexpr int32_t H = Layout<CharT>::Header;
    constexpr int32_t IU = Layout<CharT>::IntUnits;
    Flags ef;
    const int32_t ret = parseElement(ef);
    if (ret < 0)
        return -1;
    const uint32_t op = cur();
    if (atEnd() || !isQuantifierChar(op)) {
        flags = ef;
        return ret;
    }
    // An element that can match nothing, such as "^" or "()", may not take *, + or {} (error 106);
    // '?' is allowed.
    if (!ef.HasWidth && op != '?') {
        Error(106);
        flags = ef;
        return ret;
    }
    int32_t minCount = 0;
    int32_t maxCount = 0;
    // A '{' that is not a valid bound is left unread and becomes a literal in the next element.
    if (op == '{') {
        const size_t save = m_pos;
        if (!parseBound(minCount, maxCount)) {
            m_pos = save;
            flags = ef;
            return ret;
        }
        // A bound such as {5,2} records error 124.
        if (minCount > maxCount) {
            Error(124);
            flags = ef;
            return ret;
        }
    }
    ++m_pos;
    // A '?' after the quantifier makes it lazy. With modifier G off, every quantifier is lazy,
    // with or without that '?'.
    bool lazy = false;
    if (!atEnd() && cur() == '?') {
        lazy = true;
        ++m_pos;
    } else if (!(m_compileModifiers & kRegExprModifierG)) {
        lazy = true;
    }
    flags = {};
    // Wraps the element as kLoopEntry, body, kLoop. The entry's next and the body's tail both lead
    // to the loop node, whose three integers are min, max and the negative offset back to the
    // body.
    auto countedLoop = [&](int32_t lo, int32_t hi) {
        insertNode(kLoopEntry, ret, {});
        const int32_t loop = emitNode(lazy ? kLazyLoop : kLoop);
        emitInt(lo);
        emitInt(hi);
        emitInt(ret + H - loop);
        linkTail(ret, loop);
        linkTail(ret + H, loop);
    };
    // Puts a kLoopReset holding the register's number in front of the loop and points it at the
    // node just after it, so entering the loop notes the position where iterations begin.
    auto markLoopStart = [&](int32_t reg) {
        insertNode(kLoopReset, ret, {reg});
        writeInt(ret + 1, H + IU);
    };
    switch (op) {
    case '*':
        // StartsWithStar, passed up from a branch's first term, only tells buildOptimisation to
        // look for a literal that every match must contain.
        flags.StartsWithStar = true;
        if (ef.Simple) {
            insertNode(lazy ? kLazyStar : kStar, ret, {});
        } else if (!lazy) {
            // Greedy * over a longer element: one alternative holds the element followed by kBack,
            // which leads back to that alternative, and a second alternative holds kEmpty. Each
            // pass tries another iteration first and leaving second.
            const int32_t reg = m_registerCount++;
            insertNode(kAlternative, ret, {});
            const int32_t back = emitNode(kBack);
            emitInt(reg);
            linkOperandTail(ret, back);
            linkOperandTail(ret, ret);
            linkTail(ret, emitNode(kAlternative));
            linkTail(ret, emitNode(kEmpty));
            markLoopStart(reg);
        } else {
            countedLoop(0, kBoundInfinite);
        }
        break;
    case '+':
        flags.HasWidth = true;
        flags.StartsWithStar = true;
        if (ef.Simple) {
            insertNode(lazy ? kLazyPlus : kPlus, ret, {});
        } else if (!lazy) {
            // Greedy + over a longer element: the element comes first, then an alternative holding
            // kBack, which leads back to the element, and one holding kEmpty, which leaves.
            const int32_t reg = m_registerCount++;
            const int32_t alt1 = emitNode(kAlternative);
            linkTail(ret, alt1);
            const int32_t back = emitNode(kBack);
            emitInt(reg);
            linkTail(back, ret);
            linkTail(alt1, emitNode(kAlternative));
            linkTail(ret, emitNode(kEmpty));
            markLoopStart(reg);
        } else {
            countedLoop(1, kBoundInfinite);
        }
        break;
    case '?':
        // Lazy ? is a lazy {0,1} over a single character and a counted loop over anything longer.
        if (lazy) {
            if (ef.Simple)
                insertNode(kLazyRepeat, ret, {0, 1});
            else
                countedLoop(0, 1);
        } else {
            // Greedy ?: one alternative holds the element and a second holds kEmpty. The element's
            // tail leads to that kEmpty too, so both ways meet at the node that follows.
            insertNode(kAlternative, ret, {});
            linkTail(ret, emitNode(kAlternative));
            const int32_t empty = emitNode(kEmpty);
            linkTail(ret, empty);
            linkOperandTail(ret, empty);
        }
        break;
    default: // '{'
        flags.HasWidth = minCount > 0;
        flags.StartsWithStar = maxCount > 0;
        if (ef.Simple)
            insertNode(lazy ? kLazyRepeat : kRepeat, ret, {minCount, maxCount});
        else
            countedLoop(minCount, maxCount);
        break;
    }
    // A quantifier right after another, as in "a**" or "a{2}{3}", records error 107.
    if (!atEnd() && isQuantifierChar(cur()))
        Error(107);
    return ret;
}

// m_pos is on the character after the backslash. \a, \e, \f, \n, \r and \t give control codes,
// \xHH two hex digits and \x{...} any number of them. Any other character stands for itself, so \.
// is a dot.
template <class CharT>
bool RegExprEngine<CharT>::decodeEscape(uint32_t &value)
{
    const uint32_t e = cur();
    ++m_pos;
    switch (e) {
    case 'a':
        value = 7;
        return true;
    case 'e':
        value = 27;
        return true;
    case 'f':
        value = 12;
        return true;
    case 'n':
        value = 10;
        return true;
    case 'r':
        value = 13;
        return true;
    case 't':
        value = 9;
        return true;
    case 'x':
        break;
    default:
        value = e;
        return true;
    }
    if (atEnd()) {
        Error(111);
        return false;
    }
    value = 0;
    if (cur() == '{') {
        // The limit keeps the value within one unit: a digit is refused once the value is above 15
        // (8-bit) or 4095 (16-bit). In the 8-bit build, \x{1FF} reads 1, then F to give 31, and
        // the last F, with 31 above 15, records error 112.
        constexpr uint32_t limit = sizeof(CharT) == 1 ? 15 : 4095;
        ++m_pos;
        for (;;) {
            if (atEnd()) {
                Error(111);
                return false;
            }
            const uint32_t c = cur();
            ++m_pos;
            if (c == '}')
                return true;
            if (value > limit) {
                Error(112);
                return true;
            }
            int d = hexValue(c);
            if (d < 0) {
                Error(108);
                d = 0;
            }
            value = value * 16 + uint32_t(d);
        }
    }
    // \xHH needs two more pattern units; with fewer, the rest of the pattern is consumed and error
    // 111 recorded.
    if (m_pat.size() - m_pos < 2) {
        m_pos = m_pat.size();
        Error(111);
        return false;
    }
    for (int k = 0; k < 2; ++k) {
        int d = hexValue(cur());
        ++m_pos;
        if (d < 0) {
            Error(108);
            d = 0;
        }
        value = value * 16 + uint32_t(d);
    }
    return true;
}

// Reads one atom: an anchor, '.', a group or (?...) form, a bracket class, an escape or a run of
// literal characters. Flags tell parseQuantified whether the atom has width and whether it is a
// single-character node.
template <class CharT>
int32_t RegExprEngine<CharT>::parseElement(Flags &flags)
{
    flags = {};
    if (atEnd() || cur() == ')' || cur() == '|') {
        Error(114);
        return -1;
    }
    // '^' and '$' are line anchors only under modifier M and only when some line break is defined;
    // otherwise they anchor the whole text.
    const bool lineMode =
        (m_compileModifiers & kRegExprModifierM) && (!LineSeparatorChars.empty() || m_pairAssigned);
    const bool noCase = m_compileModifiers & kRegExprModifierI;
    const size_t start = m_pos;
    const uint32_t c = cur();
    ++m_pos;
    switch (c) {
    case '^':
        return emitNode(lineMode ? kLineStart : kTextStart);
    case '$':
        return emitNode(lineMode ? kLineEnd : kTextEnd);
    case '.':
        // A single-character node either way: the repeat nodes handle line breaks in
        // their count, which avoids a loop of alternatives per character.
        flags.HasWidth = true;
        flags.Simple = true;
        return emitNode((m_compileModifiers & kRegExprModifierS) ? kAnyChar : kAnyButLineBreak);
    case '(': {
        // (?#...) is a comment up to the next ')'. (?letters) changes m_compileModifiers for the
        // rest of the enclosing group. Both leave a kNoOp.
        if (!atEnd() && cur() == '?') {
            ++m_pos;
            if (!atEnd() && cur() == '#') {
                while (!atEnd() && cur() != ')')
                    ++m_pos;
                if (atEnd()) {
                    Error(125);
                    return -1;
                }
                ++m_pos;
                return emitNode(kNoOp);
            }
            const size_t b = m_pos;
            while (!atEnd() && cur() != ')')
                ++m_pos;
            // For example, (?i) makes the following literals and classes case-insensitive, and
            // (?-i) turns that off again.
            if (atEnd() || !ParseModifierLetters(m_pat.substr(b, m_pos - b), m_compileModifiers)) {
                Error(127);
                return -1;
            }
            ++m_pos;
            return emitNode(kNoOp);
        }
        Flags groupFlags;
        const int32_t node = parseAlternatives(true, groupFlags);
        flags.HasWidth = groupFlags.HasWidth;
        flags.StartsWithStar = groupFlags.StartsWithStar;
        return node;
    }
    // A quantifier with nothing before it, as at the start of a branch, records error 115.
    case '*':
    case '+':
    case '?':
        Error(115);
        return -1;
    case '[':
        flags.HasWidth = true;
        flags.Simple = true;
        return parseClass();
    case '\\':
        break;
    default:
        // Rewinds so that parseLiteralRun takes this character as its first, meta or not; this is
        // how a '{' that is no bound ends up literal.
        m_pos = start;
        return parseLiteralRun(flags);
    }

    if (atEnd()) {
        Error(116);
        return -1;
    }
    const uint32_t e = cur();
    int32_t node = -1;
    switch (e) {
    // \1 to \9 refer to groups 1 to 9 only; the group number follows the header as one unit.
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9':
        ++m_pos;
        node = emitNode(noCase ? kBackRefNoCase : kBackRef);
        emitUnit(e - '0');
        flags.HasWidth = true;
        flags.Simple = true;
        return node;
    case 'A':
        ++m_pos;
        return emitNode(kTextStart);
    case 'Z':
        ++m_pos;
        return emitNode(kTextEnd);
    case 'b':
        ++m_pos;
        return emitNode(kWordBoundary);
    case 'B':
        ++m_pos;
        return emitNode(kNotWordBoundary);
    case 'd':
    case 'D':
        ++m_pos;
        flags.HasWidth = true;
        flags.Simple = true;
        return emitNode(e == 'd' ? kDigit : kNotDigit);
    case 's':
    case 'S':
    case 'w':
    case 'W': {
        ++m_pos;
        flags.HasWidth = true;
        flags.Simple = true;
        const bool space = e == 's' || e == 'S';
        const bool negated = e == 'S' || e == 'W';
        // The 8-bit build writes \s and \w as classes built from the current lists at compile
        // time. The 16-bit build uses nodes that read the word and space sets while matching,
        // which programReady refreshes before every search.
        if constexpr (sizeof(CharT) == 1)
            return emitListClass(space ? SpaceCharacters : WordCharacters, negated);
        if (space)
            return emitNode(negated ? kNotSpaceChar : kSpaceChar);
        return emitNode(negated ? kNotWordChar : kWordChar);
    }
    default:
        break;
    }
    uint32_t value = 0;
    if (!decodeEscape(value))
        return -1;
    // Any other escape becomes a one-character literal.
    node = emitNode(noCase ? kLiteralNoCase : kLiteral);
    emitInt(1);
    emitUnit(value);
    flags.HasWidth = true;
    flags.Simple = true;
    return node;
}

// Reads as many non-meta characters as it can into one literal node (a length, then the units).
// When a quantifier follows a run of more than one character, the last character is left for the
// next element, so "abc*" becomes the literal "ab" and a star over "c".
template <class CharT>
int32_t RegExprEngine<CharT>::parseLiteralRun(Flags &flags)
{
    const bool extended = m_compileModifiers & kRegExprModifierX;
    const uint32_t first = cur();
    // Under modifier X, a whitespace run or a '#' comment up to the line's end becomes a kNoOp,
    // and whitespace inside a run is left out of the literal.
    if (extended && isPatternSpace(first)) {
        while (!atEnd() && isPatternSpace(cur()))
            ++m_pos;
        return emitNode(kNoOp);
    }
    if (extended && first == '#') {
        while (!atEnd() && cur() != '\r' && cur() != '\n')
            ++m_pos;
        while (!atEnd() && (cur() == '\r' || cur() == '\n'))
            ++m_pos;
        return emitNode(kNoOp);
    }
    const size_t n = m_pat.size();
    size_t i = m_pos + 1;
    while (i < n && !isMetaChar(UChar(m_pat[i])) && !(extended && UChar(m_pat[i]) == '#'))
        ++i;
    size_t len = i - m_pos;
    if (len == 0) {
        Error(119);
        return -1;
    }
    if (len > 1 && i < n && isQuantifierChar(UChar(m_pat[i])))
        --len;
    flags.HasWidth = true;
    flags.Simple = len == 1;
    const int32_t node =
        emitNode((m_compileModifiers & kRegExprModifierI) ? kLiteralNoCase : kLiteral);
    // The length is written afterwards because dropped whitespace can make it smaller than len.
    const auto lenAt = int32_t(Program.size());
    emitInt(0);
    int32_t written = 0;
    for (size_t k = 0; k < len; ++k) {
        const uint32_t ch = UChar(m_pat[m_pos + k]);
        if (extended && isPatternSpace(ch))
            continue;
        emitUnit(ch);
        ++written;
    }
    writeInt(lenAt, written);
    m_pos += len;
    return node;
}

// Parses a class after '['. A leading '^' negates it, and a ']' right after the opening (or after
// that '^') is a member. A '-' between single characters makes a range, and \d, \s and \w add
// their members. emitClass writes the result.
template <class CharT>
int32_t RegExprEngine<CharT>::parseClass()
{
    const bool negated = !atEnd() && cur() == '^';
    if (negated)
        ++m_pos;
    const bool noCase = m_compileModifiers & kRegExprModifierI;
    const bool cyrillic = m_compileModifiers & kRegExprModifierR;
    constexpr bool narrow = sizeof(CharT) == 1;
    constexpr uint32_t smallA = narrow ? 0xE0 : 0x430;
    constexpr uint32_t smallYa = narrow ? 0xFF : 0x44F;
    constexpr uint32_t smallYo = narrow ? 0xB8 : 0x451;
    constexpr uint32_t capA = narrow ? 0xC0 : 0x410;
    constexpr uint32_t capYa = narrow ? 0xDF : 0x42F;
    constexpr uint32_t capYo = narrow ? 0xA8 : 0x401;

    ClassBuilder cb;
    bool prevSingle = false;
    uint32_t prev = 0;
    if (!atEnd() && cur() == ']') {
        cb.add(']');
        prevSingle = true;
        prev = ']';
        ++m_pos;
    }
    while (!atEnd() && cur() != ']') {
        const uint32_t c = cur();
        // A '-' forms a range only after a single character and before something other than ']',
        // so "[a-]" and "[-a]" hold a plain '-'.
        if (c == '-' && prevSingle && m_pos + 1 < m_pat.size() && peek(1) != ']') {
            ++m_pos;
            uint32_t last = cur();
            if (last == '\\') {
                const uint32_t e = peek(1);
                if (m_pos + 1 >= m_pat.size()) {
                    m_pos = m_pat.size();
                    Error(110);
                    return -1;
                }
                // A class escape after '-', as in "[a-\d]", makes the '-' a member. m_pos stays on
                // the backslash, so the next pass reads the escape.
                if (e == 'd' || e == 'D' || e == 's' || e == 'S' || e == 'w' || e == 'W') {
                    cb.add('-');
                    prev = '-';
                    continue;
                }
                ++m_pos;
                if (!decodeEscape(last))
                    return -1;
            } else {
                ++m_pos;
            }
            // With modifier R, ranges written exactly from smallA to smallYa, from capA to capYa,
            // or from smallA to capYa also add smallYo, capYo or both, which lie outside those
            // code ranges. In the 8-bit build the last of these would otherwise be a reversed
            // range.
            const bool smallRange = prev == smallA && last == smallYa;
            const bool capRange = prev == capA && last == capYa;
            const bool bothRange = prev == smallA && last == capYa;
            if (cyrillic && (smallRange || capRange || bothRange)) {
                if (smallRange || bothRange) {
                    cb.addRange(smallA, smallYa);
                    cb.add(smallYo);
                }
                if (capRange || bothRange) {
                    cb.addRange(capA, capYa);
                    cb.add(capYo);
                }
            } else if (last < prev) {
                Error(109);
                return -1;
            } else {
                cb.addRange(prev, last);
            }
            prevSingle = false;
            continue;
        }
        if (c == '\\') {
            ++m_pos;
            if (atEnd()) {
                Error(110);
                return -1;
            }
            const uint32_t e = cur();
            if (e == 'd' || e == 's' || e == 'w') {
                ++m_pos;
                if (e == 'd')
                    cb.addRange('0', '9');
                else
                    cb.addAll(e == 's' ? SpaceCharacters : WordCharacters);
                prevSingle = false;
                continue;
            }
            uint32_t value = 0;
            if (!decodeEscape(value))
                return -1;
            cb.add(value);
            prevSingle = true;
            prev = value;
            continue;
        }
        cb.add(c);
        ++m_pos;
        prevSingle = true;
        prev = c;
    }
    if (atEnd()) {
        Error(113);
        return -1;
    }
    ++m_pos;
    return emitClass(cb, negated, noCase);
}

template <class CharT>
int32_t RegExprEngine<CharT>::emitListClass(const TString &members, bool negated)
{
    ClassBuilder cb;
    cb.addAll(members);
    return emitClass(cb, negated, false);
}

// 8-bit: case folding happens now, by adding the inverse of each member. At most three members
// make a kTinySet, padded by repeating the last member, and larger sets make a kFullSet with any
// negation folded into the map. 16-bit: the node kind carries case and negation, followed by the
// map in MapUnits units, a count, and one pair of units per range from 256 on.
template <class CharT>
int32_t RegExprEngine<CharT>::emitClass(const ClassBuilder &built, bool negated, bool noCase)
{
    constexpr uint32_t B = Layout<CharT>::UnitBits;
    ClassBuilder cb = built;
    int32_t node = -1;
    if constexpr (sizeof(CharT) == 1) {
        if (noCase) {
            for (uint32_t c = 0; c < 256; ++c) {
                if (testBit(built.Low, c))
                    cb.add(UChar(m_invTable[c]));
            }
        }
        // With the default case function in the 8-bit build, [aB] under case folding holds a, A, b
        // and B, so it becomes a kFullSet, while plain [ab] is a tiny set written a, b, b.
        if (cb.count() <= 3) {
            node = emitNode(negated ? kNotTinySet : kTinySet);
            uint32_t members[3] = {0, 0, 0};
            int n = 0;
            for (uint32_t c = 0; c < 256; ++c) {
                if (testBit(cb.Low, c))
                    members[n++] = c;
            }
            for (int k = n; k < 3; ++k)
                members[k] = n > 0 ? members[n - 1] : 0;
            for (uint32_t m : members)
                emitUnit(m);
            return node;
        }
        node = emitNode(kFullSet);
        if (negated) {
            for (uint64_t &w : cb.Low)
                w = ~w;
        }
    } else {
        const int kind = noCase ? (negated ? kNotCharListNoCase : kCharListNoCase)
                                : (negated ? kNotCharList : kCharList);
        node = emitNode(kind);
    }
    // Bit b of map unit u stands for character u * B + b; in the 16-bit build character 65 is bit
    // 1 of unit 4.
    for (int32_t u = 0; u < Layout<CharT>::MapUnits; ++u) {
        uint32_t v = 0;
        for (uint32_t b = 0; b < B; ++b) {
            if (testBit(cb.Low, uint32_t(u) * B + b))
                v |= uint32_t(1) << b;
        }
        emitUnit(v);
    }
    if constexpr (sizeof(CharT) != 1) {
        emitInt(int32_t(cb.High.size()));
        for (const auto &[lo, hi] : cb.High) {
            emitUnit(lo);
            emitUnit(hi);
        }
    }
    return node;
}

// ---------------------------------------------------------------------------------------------
// Optimisation information

template <class CharT>
void RegExprEngine<CharT>::buildOptimisation(const Flags &top)
{
    // Derives the search shortcuts. With a single top-level branch it notes a leading literal's
    // first unit (m_firstChar) or a leading text-start anchor (m_anchored). When the branch starts
    // with a repeating term, it also notes the longest literal on the branch's main chain
    // (m_requiredNode). m_scan then follows from the set of possible first units.
    constexpr int32_t H = Layout<CharT>::Header;
    constexpr int32_t IU = Layout<CharT>::IntUnits;
    m_firstChar = -1;
    m_anchored = false;
    m_requiredNode = -1;
    const int32_t topAlt = 1;
    const int32_t after = nextOf(topAlt);
    // after is the top alternative's next node; kEnd there means the pattern has no top-level '|'.
    if (after >= 0 && UChar(Program[after]) == kEnd) {
        int32_t scan = topAlt + H;
        // Leading (?...) and comment nodes consume nothing and are skipped.
        while (scan >= 0 && UChar(Program[scan]) == kNoOp)
            scan = nextOf(scan);
        if (scan < 0)
            scan = topAlt + H;
        const int kind = UChar(Program[scan]);
        if (kind == kLiteral && readInt(scan + H) > 0)
            m_firstChar = int32_t(UChar(Program[scan + H + IU]));
        else if (kind == kTextStart)
            m_anchored = true;
        if (top.StartsWithStar) {
            int32_t bestLen = 0;
            // Only nodes on the chain itself are visited. Literals inside groups, loops or
            // optional parts are operands and are never reached through next offsets, so each
            // literal found here occurs in every match. On equal lengths the later literal wins.
            for (; scan >= 0; scan = nextOf(scan)) {
                if (UChar(Program[scan]) == kLiteral && readInt(scan + H) >= bestLen &&
                    readInt(scan + H) > 0) {
                    bestLen = readInt(scan + H);
                    m_requiredNode = scan;
                }
            }
        }
    }
    collectFirstChars();
    int members = 0;
    for (uint64_t w : m_firstSet)
        members += std::popcount(w);
    std::vector<CharT> chars;
    for (uint32_t c = 0; c < 256 && chars.size() < 3; ++c) {
        if (testBit(m_firstSet, c))
            chars.push_back(CharT(c));
    }
    // The one- and two-unit scans stop only at the wanted units. They therefore need a small set
    // below 256 that does not hold 0, which stands for a match starting at the subject's end.
    const bool plain = !m_firstSetAll && !m_firstSetHigh && !testBit(m_firstSet, 0);
    if (m_firstSetAll) {
        m_scan = Scan::All;
    } else if (plain && members == 1) {
        m_scan = Scan::One;
        m_scanA = chars[0];
    } else if (plain && members == 2) {
        m_scan = Scan::Two;
        m_scanA = chars[0];
        m_scanB = chars[1];
    } else {
        m_scan = Scan::Table;
        for (uint32_t c = 0; c < 256; ++c)
            m_firstTable[c] = testBit(m_firstSet, c) ? 1 : 0;
    }
}

// Finds every unit a match can start with by walking the program from the top alternative. Nodes
// that consume nothing pass on to their next, branches and loop bodies are queued, and the first
// consuming node of each path adds its characters. Reaching kEnd, an any-character node or a back
// reference means a match may start anywhere, which ends the walk with m_firstSetAll.
template <class CharT>
void RegExprEngine<CharT>::collectFirstChars()
{
    constexpr int32_t H = Layout<CharT>::Header;
    constexpr int32_t IU = Layout<CharT>::IntUnits;
    m_firstSet.fill(0);
    m_firstSetAll = false;
    m_firstSetHigh = false;
    auto addChar = [&](uint32_t c) {
        if (c < 256)
            setBit(m_firstSet, c);
        else
            m_firstSetHigh = true;
    };
    auto addOperand = [&](int32_t op) {
        const int kind = UChar(Program[op]);
        switch (kind) {
        case kAnyChar:
        case kAnyButLineBreak:
        case kBackRef:
        case kBackRefNoCase:
            m_firstSetAll = true;
            return;
        case kLiteral:
        case kLiteralNoCase:
            if (readInt(op + H) > 0) {
                const uint32_t c = UChar(Program[op + H + IU]);
                addChar(c);
                if (kind == kLiteralNoCase)
                    addChar(inv(c));
            }
            return;
        default:
            for (uint32_t c = 0; c < 256; ++c) {
                if (singleMatches(op, c))
                    setBit(m_firstSet, c);
            }
            if (kind != kDigit)
                m_firstSetHigh = true;
            return;
        }
    };

    // A work list instead of recursion: nested optional parts must not grow the stack.
    std::vector<int32_t> work{1};
    // seen stops any node from being walked twice, which also ends walks around loops.
    std::vector<bool> seen(Program.size(), false);
    while (!work.empty() && !m_firstSetAll) {
        int32_t node = work.back();
        work.pop_back();
        while (node >= 0 && !m_firstSetAll) {
            if (seen[size_t(node)])
                break;
            seen[size_t(node)] = true;
            const int kind = UChar(Program[node]);
            if (isGroupOpen(kind) || isGroupClose(kind)) {
                node = nextOf(node);
                continue;
            }
            switch (kind) {
            case kEnd:
            case kAnyChar:
            case kAnyButLineBreak:
            case kBackRef:
            case kBackRefNoCase:
                m_firstSetAll = true;
                node = -1;
                break;
            case kTextStart:
            case kBack:
            case kEmpty:
            case kNoOp:
            case kLineStart:
            case kWordBoundary:
            case kNotWordBoundary:
            case kLoopReset:
            case kLoopEntry:
                node = nextOf(node);
                break;
            // A match that can start with \Z or '$' may start at the very end; the 0 entry stands
            // for that position.
            case kTextEnd:
                addChar(0);
                node = -1;
                break;
            case kLineEnd:
                addChar(0);
                for (CharT c : LineSeparatorChars)
                    addChar(UChar(c));
                if (m_pairAssigned)
                    addChar(UChar(m_pairHead));
                node = -1;
                break;
            case kAlternative: {
                const int32_t nx = nextOf(node);
                // With two or more branches each branch's operand is queued; a lone alternative is
                // simply entered.
                if (nx >= 0 && UChar(Program[nx]) == kAlternative) {
                    for (int32_t alt = node; alt >= 0 && UChar(Program[alt]) == kAlternative;
                         alt = nextOf(alt))
                        work.push_back(alt + H);
                    node = -1;
                } else {
                    node = node + H;
                }
                break;
            }
            // The body is always a possible start, and with minimum 0 the path after the loop is
            // one too.
            case kLoop:
            case kLazyLoop:
                work.push_back(node + readInt(node + H + 2 * IU));
                node = readInt(node + H) == 0 ? nextOf(node) : -1;
                break;
            // A star may match nothing, so its follower can also start a match; a plus cannot, and
            // a bounded repeat lets the follower start only when its minimum is 0.
            case kStar:
            case kLazyStar:
                addOperand(node + H);
                node = nextOf(node);
                break;
            case kPlus:
            case kLazyPlus:
                addOperand(node + H);
                node = -1;
                break;
            case kRepeat:
            case kLazyRepeat:
                addOperand(node + H + 2 * IU);
                node = readInt(node + H) > 0 ? -1 : nextOf(node);
                break;
            default:
                if (kind == kLiteral || kind == kLiteralNoCase || kind == kDigit ||
                    kind == kNotDigit || (kind >= kCharList && kind <= kNotCharList) ||
                    (kind >= kWordChar && kind <= kNotSpaceChar) ||
                    (kind >= kCharListNoCase && kind <= kNotCharListNoCase) ||
                    (kind >= kTinySet && kind <= kFullSet)) {
                    addOperand(node);
                } else {
                    // An unknown kind records error 1001 and falls back to trying every position.
                    Error(1001);
                    m_firstSetAll = true;
                }
                node = -1;
                break;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Matching helpers

template <class CharT>
bool RegExprEngine<CharT>::classHas(const CharT *operand, uint32_t c) const
{
    // Below 256 the map unit is read. From 256 on, the 16-bit build walks the ranges stored after
    // the map; 8-bit units are all below 256.
    constexpr uint32_t B = Layout<CharT>::UnitBits;
    if (c < 256)
        return (UChar(operand[c / B]) >> (c % B)) & 1;
    if constexpr (sizeof(CharT) == 1) {
        return false;
    } else {
        const CharT *p = operand + Layout<CharT>::MapUnits;
        int32_t n;
        std::memcpy(&n, p, 4);
        p += Layout<CharT>::IntUnits;
        for (int32_t k = 0; k < n; ++k, p += 2) {
            if (c >= UChar(p[0]) && c <= UChar(p[1]))
                return true;
        }
        return false;
    }
}

// Whether the single-character node at node accepts c; other kinds give false. Negated 8-bit sets
// are already inverted in their map, so kFullSet needs no negated counterpart.
template <class CharT>
bool RegExprEngine<CharT>::singleMatches(int32_t node, uint32_t c) const
{
    constexpr int32_t H = Layout<CharT>::Header;
    constexpr int32_t IU = Layout<CharT>::IntUnits;
    const CharT *op = Program.data() + node + H;
    switch (UChar(Program[node])) {
    case kAnyChar:
        return true;
    case kAnyButLineBreak:
        return !isLineSeparator(c);
    case kLiteral:
        return c == UChar(op[IU]);
    case kLiteralNoCase: {
        const uint32_t l = UChar(op[IU]);
        return c == l || c == inv(l);
    }
    case kDigit:
        return isDigitChar(c);
    case kNotDigit:
        return !isDigitChar(c);
    case kTinySet:
        return c == UChar(op[0]) || c == UChar(op[1]) || c == UChar(op[2]);
    case kNotTinySet:
        return c != UChar(op[0]) && c != UChar(op[1]) && c != UChar(op[2]);
    case kFullSet:
    case kCharList:
        return classHas(op, c);
    case kNotCharList:
        return !classHas(op, c);
    case kCharListNoCase:
        return classHas(op, c) || classHas(op, inv(c));
    case kNotCharListNoCase:
        return !(classHas(op, c) || classHas(op, inv(c)));
    case kWordChar:
        return m_wordSet.has(c);
    case kNotWordChar:
        return !m_wordSet.has(c);
    case kSpaceChar:
        return m_spaceSet.has(c);
    case kNotSpaceChar:
        return !m_spaceSet.has(c);
    default:
        return false;
    }
}

// Compares the current text of group n with the subject at pos, unit by unit, case-folded through
// inv when noCase. A group that lacks either bound never matches, and the atEnd test fails when
// the group text would run past the subject's end.
template <class CharT>
bool RegExprEngine<CharT>::backRefAt(int n, bool noCase, int32_t pos) const
{
    const int32_t s0 = m_start[size_t(n)];
    const int32_t e0 = m_end[size_t(n)];
    if (s0 < 0 || e0 < 0 || e0 < s0)
        return false;
    const int32_t len = e0 - s0;
    if (atEnd(int64_t(pos) + len - 1))
        return false;
    const CharT *s = m_text;
    for (int32_t k = 0; k < len; ++k) {
        const uint32_t g = UChar(s[s0 + k]);
        const uint32_t t = UChar(s[pos + k]);
        if (t != g && !(noCase && t == inv(g)))
            return false;
    }
    return true;
}

// Counts how often the single-character operand matches from pos, up to maxCount and the subject's
// end. step gets the units one repeat takes: 1, or the group's length for a back reference. Each
// kind has its own tight loop instead of a call per character.
template <class CharT>
int32_t RegExprEngine<CharT>::countRepeats(int32_t operand, int32_t maxCount, int32_t pos,
                                           int32_t &step)
{
    constexpr int32_t H = Layout<CharT>::Header;
    constexpr int32_t IU = Layout<CharT>::IntUnits;
    const UChar *s = reinterpret_cast<const UChar *>(m_text);
    const int32_t end = m_subjectLen;
    const int kind = UChar(Program[operand]);
    step = 1;
    if (kind == kBackRef || kind == kBackRefNoCase) {
        const int n = UChar(Program[operand + H]);
        const int32_t s0 = m_start[size_t(n)];
        const int32_t e0 = m_end[size_t(n)];
        if (s0 < 0 || e0 < 0 || e0 < s0)
            return 0;
        step = e0 - s0;
        // An empty group text repeats without advancing: one try at this position.
        if (step == 0)
            return -1;
        int32_t count = 0;
        int32_t p = pos;
        while (count < maxCount && backRefAt(n, kind == kBackRefNoCase, p)) {
            p += step;
            ++count;
        }
        // Repeats cost steps too: one per back-reference copy, and below one per 16 units scanned.
        m_steps += count;
        return count;
    }
    const int32_t limit = std::min(maxCount, end - pos);
    int32_t count = 0;
    const UChar *p = s + pos;
    switch (kind) {
    case kAnyChar:
        // atEnd is called for its side effect: a scan that reaches the bound tells tryWithinBound
        // that the answer depends on where the subject ends.
        atEnd(int64_t(pos) + limit);
        return limit;
    case kAnyButLineBreak: {
        // Under a paired separator the head unit stops the count only when the tail follows it.
        const bool pair = m_pairAssigned;
        const uint32_t head = UChar(m_pairHead);
        const uint32_t tail = UChar(m_pairTail);
        while (count < limit) {
            const uint32_t c = p[count];
            if (isLineSeparator(c) ||
                (pair && c == head && !atEnd(int64_t(pos) + count + 1) && p[count + 1] == tail))
                break;
            ++count;
        }
        break;
    }
    case kLiteral: {
        const UChar l = UChar(Program[operand + H + IU]);
        while (count < limit && p[count] == l)
            ++count;
        break;
    }
    case kLiteralNoCase: {
        const uint32_t l = UChar(Program[operand + H + IU]);
        const uint32_t li = inv(l);
        while (count < limit && (p[count] == l || p[count] == li))
            ++count;
        break;
    }
    case kDigit:
        while (count < limit && isDigitChar(p[count]))
            ++count;
        break;
    case kNotDigit:
        while (count < limit && !isDigitChar(p[count]))
            ++count;
        break;
    case kFullSet:
    case kCharList: {
        const CharT *op = Program.data() + operand + H;
        while (count < limit && classHas(op, p[count]))
            ++count;
        break;
    }
    default:
        // The remaining repeatable kinds go through singleMatches; any other kind records error
        // 1000 and counts 0.
        if (kind == kNotCharList || kind == kTinySet || kind == kNotTinySet ||
            (kind >= kWordChar && kind <= kNotSpaceChar) ||
            (kind >= kCharListNoCase && kind <= kNotCharListNoCase)) {
            while (count < limit && singleMatches(operand, p[count]))
                ++count;
        } else {
            Error(1000);
            return 0;
        }
        break;
    }
    atEnd(int64_t(pos) + count);
    m_steps += count >> 4;
    return count;
}

// Tells whether pos lies at or past m_subjectLen. Every true answer sets m_endSeen, which
// tryWithinBound reads to learn whether a try looked at the bound it was given.
template <class CharT>
inline bool RegExprEngine<CharT>::atEnd(int64_t pos) const
{
    if (pos < m_subjectLen)
        return false;
    m_endSeen = true;
    return true;
}

// Position 0 starts a line, as does any position after a line separator. A paired separator counts
// as one break: with CR LF assigned in "a\r\nb", position 3 starts a line but position 2, between
// the pair, does not.
template <class CharT>
bool RegExprEngine<CharT>::lineStartAt(int32_t pos) const
{
    if (pos == 0)
        return true;
    const CharT *s = m_text;
    const CharT p = s[pos - 1];
    if (m_pairAssigned) {
        if (p == m_pairTail && pos >= 2 && s[pos - 2] == m_pairHead)
            return true;
        if (p == m_pairHead && !atEnd(pos) && s[pos] == m_pairTail)
            return false;
    }
    return isLineSeparator(UChar(p));
}

// Mirrors lineStartAt: true at the subject's end, before a separator, and before a pair head
// followed by its tail; false between head and tail.
template <class CharT>
bool RegExprEngine<CharT>::lineEndAt(int32_t pos) const
{
    if (atEnd(pos))
        return true;
    const CharT *s = m_text;
    const CharT c = s[pos];
    if (m_pairAssigned) {
        if (c == m_pairHead && !atEnd(pos + 1) && s[pos + 1] == m_pairTail)
            return true;
        if (c == m_pairTail && pos > 0 && s[pos - 1] == m_pairHead)
            return false;
    }
    return isLineSeparator(UChar(c));
}

// A frame holds a kind and up to four values. A full stack grows; past kMaxFrames the push fails
// after growStack sets m_limitHit, and the caller aborts.
template <class CharT>
inline bool RegExprEngine<CharT>::pushFrame(int32_t kind, int32_t a, int32_t b, int32_t c,
                                            int32_t d)
{
    if (m_stackTop == m_stack.size() && !growStack())
        return false;
    m_stack[m_stackTop++] = Frame{kind, a, b, c, d};
    return true;
}

template <class CharT>
bool RegExprEngine<CharT>::growStack()
{
    if (m_stack.size() >= kMaxFrames) {
        m_limitHit = true;
        return false;
    }
    // Doubles from 64 up to the cap; resize keeps the frames already pushed.
    m_stack.resize(std::min(kMaxFrames, std::max<size_t>(64, m_stack.size() * 2)));
    return true;
}
// ---------------------------------------------------------------------------------------------
// The matcher: a loop over the node chain with an explicit stack of choices and undo records.
// Each step matches one node and says where the walk goes next; a failure pops the stack back
// to the latest choice.

template <class CharT>
inline auto RegExprEngine<CharT>::follow(Cursor &at) -> Next
{
    // A node with no next that is not kEnd records error 1002, and the path fails.
    const int32_t next = nextOf(at.Node);
    if (next < 0) {
        Error(1002);
        return Next::Fail;
    }
    at.Node = next;
    return Next::Jump;
}

template <class CharT>
inline bool RegExprEngine<CharT>::assertionHolds(int kind, int32_t pos) const
{
    switch (kind) {
    case kTextStart:
        return pos == 0;
    case kTextEnd:
        return atEnd(pos);
    case kLineStart:
        return lineStartAt(pos);
    case kLineEnd:
        return lineEndAt(pos);
    default: {
        const UChar *text = reinterpret_cast<const UChar *>(m_text);
        // A boundary holds where exactly one side of pos is a word character; kNotWordBoundary
        // inverts the test.
        const bool wordBefore = pos > 0 && isWordChar(text[pos - 1]);
        const bool wordHere = !atEnd(pos) && isWordChar(text[pos]);
        return (wordBefore != wordHere) == (kind == kWordBoundary);
    }
    }
}

// The whole literal must lie within the subject, and on success the cursor moves past it. Case
// folding accepts either the literal unit or its inverse.
template <class CharT>
inline bool RegExprEngine<CharT>::matchLiteral(Cursor &at, bool noCase) const
{
    constexpr int32_t H = Layout<CharT>::Header;
    constexpr int32_t IU = Layout<CharT>::IntUnits;
    const int32_t len = readInt(at.Node + H);
    if (atEnd(int64_t(at.Pos) + len - 1))
        return false;
    const CharT *literal = Program.data() + at.Node + H + IU;
    const UChar *text = reinterpret_cast<const UChar *>(m_text) + at.Pos;
    for (int32_t i = 0; i < len; ++i) {
        const uint32_t want = UChar(literal[i]);
        if (text[i] != want && !(noCase && text[i] == inv(want)))
            return false;
    }
    at.Pos += len;
    return true;
}

template <class CharT>
inline bool RegExprEngine<CharT>::matchOneChar(int kind, Cursor &at) const
{
    if (atEnd(at.Pos))
        return false;
    const UChar *text = reinterpret_cast<const UChar *>(m_text);
    const uint32_t c = text[at.Pos];
    // kAnyButLineBreak refuses a separator and, under a paired separator, a head followed by its
    // tail. kAnyChar accepts any unit before the end, and the other kinds go through
    // singleMatches.
    if (kind == kAnyButLineBreak) {
        if (isLineSeparator(c) ||
            (m_pairAssigned && c == UChar(m_pairHead) && !atEnd(int64_t(at.Pos) + 1) &&
             text[at.Pos + 1] == UChar(m_pairTail)))
            return false;
    } else if (kind != kAnyChar && !singleMatches(at.Node, c)) {
        return false;
    }
    ++at.Pos;
    return true;
}

template <class CharT>
inline bool RegExprEngine<CharT>::matchBackRef(Cursor &at, bool noCase) const
{
    const int group = UChar(Program[size_t(at.Node + Layout<CharT>::Header)]);
    if (!backRefAt(group, noCase, at.Pos))
        return false;
    // The cursor moves by the group's length, which may be 0.
    at.Pos += m_end[size_t(group)] - m_start[size_t(group)];
    return true;
}

// When another alternative follows, a choice frame records it with the current position, so a
// later failure in this branch resumes there. The walk then moves into this branch's operand.
template <class CharT>
inline auto RegExprEngine<CharT>::enterAlternative(Cursor &at) -> Next
{
    const int32_t next = nextOf(at.Node);
    if (next >= 0 && UChar(Program[size_t(next)]) == kAlternative &&
        !pushFrame(kFrameChoice, next, at.Pos))
        return Next::Abort;
    at.Node += Layout<CharT>::Header;
    return Next::Jump;
}

// Group n's open node sets m_start[n] and its close node m_end[n]. The old value goes on the stack
// first, so backtracking past the mark restores it.
template <class CharT>
inline auto RegExprEngine<CharT>::markGroup(Cursor &at, int kind) -> Next
{
    const bool opening = isGroupOpen(kind);
    const int group = opening ? kind - kGroupOpen + 1 : kind - kGroupClose + 1;
    auto &mark = opening ? m_start : m_end;
    if (!pushFrame(opening ? kFrameStart : kFrameEnd, group, mark[size_t(group)]))
        return Next::Abort;
    mark[size_t(group)] = at.Pos;
    return follow(at);
}

// A loop of alternatives notes where each iteration starts; an iteration that comes back to
// the same position ends the loop instead of spinning.
template <class CharT>
inline auto RegExprEngine<CharT>::markIteration(Cursor &at, bool endOfIteration) -> Next
{
    // The old register value is saved first, so backtracking into an earlier iteration sees that
    // iteration's own start again.
    const int32_t reg = readInt(at.Node + Layout<CharT>::Header);
    int32_t &start = m_registers[size_t(reg)];
    if (endOfIteration && start == at.Pos)
        return Next::Fail;
    if (!pushFrame(kFrameRegister, reg, start))
        return Next::Abort;
    start = at.Pos;
    return follow(at);
}

// Gives the min and max of a repeat node and the index of its operand. * and + carry no integers;
// {} nodes hold min and max before the operand.
template <class CharT>
inline int32_t RegExprEngine<CharT>::repeatOperand(int32_t node, int32_t &minCount,
                                                   int32_t &maxCount) const
{
    constexpr int32_t H = Layout<CharT>::Header;
    constexpr int32_t IU = Layout<CharT>::IntUnits;
    switch (UChar(Program[size_t(node)])) {
    case kStar:
    case kLazyStar:
        minCount = 0;
        maxCount = kStarMax;
        return node + H;
    case kPlus:
    case kLazyPlus:
        minCount = 1;
        maxCount = kStarMax;
        return node + H;
    default:
        minCount = readInt(node + H);
        maxCount = readInt(node + H + IU);
        return node + H + 2 * IU;
    }
}

// Recomputes the step countRepeats used when a repeat resumes from a frame. Group bounds are then
// as they were when the frame was pushed, because later records were popped first.
template <class CharT>
inline int32_t RegExprEngine<CharT>::operandStep(int32_t operand) const
{
    const int kind = UChar(Program[size_t(operand)]);
    if (kind != kBackRef && kind != kBackRefNoCase)
        return 1;
    const int group = UChar(Program[size_t(operand + Layout<CharT>::Header)]);
    return std::max(0, m_end[size_t(group)] - m_start[size_t(group)]);
}

// The character that must stand where the repeat ends for its follower to match, or -1.
template <class CharT>
inline int32_t RegExprEngine<CharT>::lookaheadChar(int32_t follower) const
{
    constexpr int32_t H = Layout<CharT>::Header;
    // Group marks and no-ops consume nothing, so a literal after them must start here.
    while (follower >= 0 && (isGroupOpen(UChar(Program[size_t(follower)])) ||
                             isGroupClose(UChar(Program[size_t(follower)])) ||
                             UChar(Program[size_t(follower)]) == kNoOp))
        follower = nextOf(follower);
    // Only a case-sensitive literal gives a unit. Anything else, kLiteralNoCase included, gives
    // -1, and then every count is tried.
    if (follower >= 0 && UChar(Program[size_t(follower)]) == kLiteral && readInt(follower + H) > 0)
        return int32_t(UChar(Program[size_t(follower + H + Layout<CharT>::IntUnits)]));
    return -1;
}

// Counts the possible repeats once and hands the range of counts to tryRepeat. Greedy starts at
// the highest count and goes down to rep.Min; lazy starts at rep.Min and goes up to the count
// found, which replaces rep.Max.
template <class CharT>
inline auto RegExprEngine<CharT>::startRepeat(Cursor &at, Repeat &rep, bool lazy) -> Next
{
    rep.Node = at.Node;
    rep.Lazy = lazy;
    const int32_t operand = repeatOperand(at.Node, rep.Min, rep.Max);
    int32_t count = countRepeats(operand, rep.Max, at.Pos, rep.Step);
    // -1 (an empty back reference) allows exactly rep.Min repeats, all at the same position.
    if (count < 0)
        count = rep.Min <= rep.Max ? rep.Min : -1;
    if (count < rep.Min)
        return Next::Fail;
    rep.From = at.Pos;
    if (lazy) {
        rep.Max = count;
        rep.Count = rep.Min;
    } else {
        rep.Count = count;
    }
    return tryRepeat(at, rep);
}

// Tries the follower after rep.Count repeats, then after fewer (greedy) or more (lazy) ones;
// a frame remembers the next count to try when the follower fails.
template <class CharT>
inline auto RegExprEngine<CharT>::tryRepeat(Cursor &at, Repeat &rep) -> Next
{
    const int32_t follower = nextOf(rep.Node);
    if (follower < 0) {
        Error(1002);
        return Next::Fail;
    }
    const int32_t want = lookaheadChar(follower);
    const UChar *text = reinterpret_cast<const UChar *>(m_text);
    const int direction = rep.Lazy ? 1 : -1;
    // Example: "a*b" on "aaab" counts 3. At count 3 the unit at position 3 is 'b', so the follower
    // runs there, with a frame to try count 2 next. A count whose next unit is not the follower's
    // literal is skipped at the cost of one step.
    for (; rep.Lazy ? rep.Count <= rep.Max : rep.Count >= rep.Min; rep.Count += direction) {
        const int64_t pos = int64_t(rep.From) + int64_t(rep.Count) * rep.Step;
        if (want < 0 || (!atEnd(pos) && text[pos] == uint32_t(want))) {
            const bool more = rep.Lazy ? rep.Count < rep.Max : rep.Count > rep.Min;
            if (more &&
                !(rep.Lazy ? pushFrame(kFrameLazy, rep.Node, rep.From, rep.Count + 1, rep.Max)
                           : pushFrame(kFrameGreedy, rep.Node, rep.From, rep.Count - 1)))
                return Next::Abort;
            at = Cursor{follower, int32_t(pos)};
            return Next::Jump;
        }
        if (++m_steps > m_stepBudget) {
            m_limitHit = true;
            return Next::Abort;
        }
    }
    return Next::Fail;
}

// Opens a new counted-loop level. The old level and this level's counter and iteration start go on
// the stack, and the counter starts at 0. The walk then goes to the kLoop node, which decides
// whether the body runs.
template <class CharT>
inline auto RegExprEngine<CharT>::enterLoop(Cursor &at) -> Next
{
    // More than kMaxLoopLevels nested counted loops records error 1014, and this path fails.
    if (m_level >= kMaxLoopLevels) {
        Error(1014);
        return Next::Fail;
    }
    if (!pushFrame(kFrameLevel, m_level))
        return Next::Abort;
    const size_t level = size_t(++m_level);
    if (!pushFrame(kFrameCounter, m_level, m_counter[level], m_iterStart[level]))
        return Next::Abort;
    m_counter[level] = 0;
    m_iterStart[level] = at.Pos;
    return follow(at);
}

// Starts iteration done + 1: the old counter is saved, the iteration's start noted, and the cursor
// jumps by the node's stored offset back to the body.
template <class CharT>
inline auto RegExprEngine<CharT>::runLoopBody(Cursor &at, int32_t done) -> Next
{
    const size_t level = size_t(m_level);
    if (!pushFrame(kFrameCounter, m_level, done, m_iterStart[level]))
        return Next::Abort;
    m_counter[level] = done + 1;
    m_iterStart[level] = at.Pos;
    at.Node += readInt(at.Node + Layout<CharT>::Header + 2 * Layout<CharT>::IntUnits);
    return Next::Jump;
}

// Another iteration is allowed below the maximum, unless the last one consumed nothing.
template <class CharT>
inline bool RegExprEngine<CharT>::mayRepeatLoop(int32_t node, int32_t pos) const
{
    const int32_t done = m_counter[size_t(m_level)];
    return done < readInt(node + Layout<CharT>::Header + Layout<CharT>::IntUnits) &&
           !(done > 0 && pos == m_iterStart[size_t(m_level)]);
}

// Below the minimum the body must run again. A lazy loop leaves first and keeps a frame to run one
// more iteration on failure; a greedy loop runs another iteration first and keeps a frame to leave
// from here on failure.
template <class CharT>
inline auto RegExprEngine<CharT>::loopNode(Cursor &at, bool lazy) -> Next
{
    if (m_level == 0) {
        Error(1015);
        return Next::Fail;
    }
    const int32_t done = m_counter[size_t(m_level)];
    if (done < readInt(at.Node + Layout<CharT>::Header))
        return runLoopBody(at, done);
    if (lazy) {
        if (!pushFrame(kFrameLazyLoop, at.Node, at.Pos))
            return Next::Abort;
        return leaveLoop(at);
    }
    if (mayRepeatLoop(at.Node, at.Pos)) {
        if (!pushFrame(kFrameLoopExit, at.Node, at.Pos))
            return Next::Abort;
        return runLoopBody(at, done);
    }
    return leaveLoop(at);
}

// Saves the level and drops to the enclosing one before moving on to the loop's follower.
template <class CharT>
inline auto RegExprEngine<CharT>::leaveLoop(Cursor &at) -> Next
{
    if (!pushFrame(kFrameLevel, m_level))
        return Next::Abort;
    --m_level;
    return follow(at);
}

// Handles one node. Consuming nodes move at.Pos and follow, branching nodes push frames, and kEnd
// reports a match at the current position.
template <class CharT>
inline auto RegExprEngine<CharT>::matchNode(Cursor &at, Repeat &rep) -> Next
{
    const int kind = UChar(Program[size_t(at.Node)]);
    switch (kind) {
    case kEnd:
        return Next::Match;
    case kEmpty:
    case kNoOp:
        return follow(at);
    case kTextStart:
    case kTextEnd:
    case kLineStart:
    case kLineEnd:
    case kWordBoundary:
    case kNotWordBoundary:
        return assertionHolds(kind, at.Pos) ? follow(at) : Next::Fail;
    case kLiteral:
    case kLiteralNoCase:
        return matchLiteral(at, kind == kLiteralNoCase) ? follow(at) : Next::Fail;
    case kAnyChar:
    case kAnyButLineBreak:
    case kDigit:
    case kNotDigit:
    case kTinySet:
    case kNotTinySet:
    case kFullSet:
    case kCharList:
    case kNotCharList:
    case kCharListNoCase:
    case kNotCharListNoCase:
    case kWordChar:
    case kNotWordChar:
    case kSpaceChar:
    case kNotSpaceChar:
        return matchOneChar(kind, at) ? follow(at) : Next::Fail;
    case kBackRef:
    case kBackRefNoCase:
        return matchBackRef(at, kind == kBackRefNoCase) ? follow(at) : Next::Fail;
    case kAlternative:
        return enterAlternative(at);
    case kBack:
    case kLoopReset:
        return markIteration(at, kind == kBack);
    case kStar:
    case kPlus:
    case kRepeat:
        return startRepeat(at, rep, false);
    case kLazyStar:
    case kLazyPlus:
    case kLazyRepeat:
        return startRepeat(at, rep, true);
    case kLoopEntry:
        return enterLoop(at);
    case kLoop:
    case kLazyLoop:
        return loopNode(at, kind == kLazyLoop);
    default:
        if (isGroupOpen(kind) || isGroupClose(kind))
            return markGroup(at, kind);
        Error(1001);
        return Next::Fail;
    }
}

// Undoes the records on the stack down to the latest choice and resumes there.
template <class CharT>
inline auto RegExprEngine<CharT>::backtrack(Cursor &at, Repeat &rep) -> Next
{
    // Frames pop in reverse order, so records pushed after a choice are undone before it resumes:
    // group marks, levels, counters and registers are as they were when that choice was pushed.
    while (m_stackTop > 0) {
        const Frame f = m_stack[--m_stackTop];
        Next next = Next::Fail;
        switch (f.Kind) {
        case kFrameStart:
            m_start[size_t(f.A)] = f.B;
            continue;
        case kFrameEnd:
            m_end[size_t(f.A)] = f.B;
            continue;
        case kFrameLevel:
            m_level = f.A;
            continue;
        case kFrameCounter:
            m_counter[size_t(f.A)] = f.B;
            m_iterStart[size_t(f.A)] = f.C;
            continue;
        case kFrameRegister:
            m_registers[size_t(f.A)] = f.B;
            continue;
        case kFrameChoice:
            at = Cursor{f.A, f.B};
            return Next::Jump;
        case kFrameLoopExit:
            at = Cursor{f.A, f.B};
            next = leaveLoop(at);
            break;
        // A lazy loop that left earlier may now run one more iteration, if its maximum and the
        // empty-iteration rule allow.
        case kFrameLazyLoop:
            at = Cursor{f.A, f.B};
            if (mayRepeatLoop(at.Node, at.Pos))
                next = runLoopBody(at, m_counter[size_t(m_level)]);
            break;
        case kFrameGreedy:
        // Resumes a repeat with the count stored in the frame. Min, Max and Step are read again
        // from the node; a lazy repeat's Max comes from the frame, since startRepeat lowered it to
        // the count found.
        case kFrameLazy: {
            rep.Node = f.A;
            rep.From = f.B;
            rep.Count = f.C;
            rep.Lazy = f.Kind == kFrameLazy;
            rep.Step = operandStep(repeatOperand(rep.Node, rep.Min, rep.Max));
            if (rep.Lazy)
                rep.Max = f.D;
            next = tryRepeat(at, rep);
            break;
        }
        default:
            continue;
        }
        // A resumption that fails at once goes on to the next frame.
        if (next != Next::Fail)
            return next;
    }
    return Next::NoMatch;
}

// Runs the program from the top alternative at startPos until a match or an empty stack. Each node
// visited costs a step; passing m_stepBudget or the frame cap sets m_limitHit and ends the run
// with false.
template <class CharT>
bool RegExprEngine<CharT>::runProgram(int32_t startPos, int32_t &endPos)
{
    Cursor at{1, startPos};
    Repeat rep{};
    m_stackTop = 0;
    Next next = Next::Jump;
    for (;;) {
        switch (next) {
        case Next::Jump:
            if (++m_steps > m_stepBudget) {
                m_limitHit = true;
                return false;
            }
            next = matchNode(at, rep);
            break;
        case Next::Fail:
            next = backtrack(at, rep);
            break;
        case Next::Match:
            endPos = at.Pos;
            m_stackTop = 0;
            return true;
        case Next::Abort:
        case Next::NoMatch:
            return false;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Search

template <class CharT>
void RegExprEngine<CharT>::clearGroups()
{
    m_start.fill(-1);
    m_end.fill(-1);
}

// One try at pos. On success slot 0 gets the match bounds, and group slots keep the marks of the
// successful path; after a hit limit all slots are cleared.
template <class CharT>
bool RegExprEngine<CharT>::tryMatchAt(int32_t pos)
{
    m_level = 0;
    int32_t endPos = 0;
    if (!runProgram(pos, endPos)) {
        if (m_limitHit) {
            m_stackTop = 0;
            clearGroups();
        }
        return false;
    }
    m_start[0] = pos;
    m_end[0] = endPos;
    return true;
}

// Stores a pointer to text, so the text must outlive the searches and Substitute calls that use
// it. The subject's end (its first 0 unit, or size) is left unknown for later scans to find.
template <class CharT>
void RegExprEngine<CharT>::setSubject(const CharT *text, size_t size)
{
    clearGroups();
    m_text = text;
    m_textSize = int32_t(size);
    m_hasSubject = true;
    m_endKnown = false;
    m_clearTo = 0;
    m_subjectLen = 0;
    m_notedFrom = 0;
    m_notedTo = 0;
}

// Searches for the first 0 unit from m_clearTo on, since the part before it is known to hold none,
// and stores it as m_subjectLen.
template <class CharT>
int32_t RegExprEngine<CharT>::subjectEnd()
{
    if (!m_endKnown) {
        m_subjectLen = m_clearTo + int32_t(findUnit(m_text + m_clearTo,
                                                    size_t(m_textSize - m_clearTo), CharT(0)));
        m_clearTo = m_subjectLen;
        m_endKnown = true;
    }
    return m_subjectLen;
}

// The next position from `from` on that holds a or b (never 0), or -1 when the subject's end
// comes first. While the end is unknown, the scan for them also looks for the 0 that ends the
// subject.
template <class CharT>
int32_t RegExprEngine<CharT>::findCandidate(int32_t from, CharT a, CharT b)
{
    if (from >= m_notedFrom && from < m_notedTo && a == m_notedA && b == m_notedB) {
        // Searches go forward, so the next noted start is mostly the one after the last.
        if (m_notedNext > 0 && m_noted[m_notedNext - 1] >= from)
            m_notedNext = size_t(std::lower_bound(m_noted.begin(), m_noted.end(), from) -
                                 m_noted.begin());
        while (m_notedNext < m_noted.size() && m_noted[m_notedNext] < from)
            ++m_notedNext;
        if (m_notedNext < m_noted.size())
            return m_noted[m_notedNext];
        from = m_notedTo;
    }
    // Beyond the noted positions, with the end known, a plain scan up to it is enough.
    if (m_endKnown) {
        if (from >= m_subjectLen)
            return -1;
        const size_t at = findEither(m_text + from, size_t(m_subjectLen - from), a, b);
        return at < size_t(m_subjectLen - from) ? from + int32_t(at) : -1;
    }
    // Below m_clearTo no 0 can occur, so the two-value scan is enough there.
    if (from < m_clearTo) {
        const size_t at = findEither(m_text + from, size_t(m_clearTo - from), a, b);
        if (at < size_t(m_clearTo - from))
            return from + int32_t(at);
        from = m_clearTo;
    }
    const int32_t at =
        from + int32_t(findEitherOrZero(m_text + from, size_t(m_textSize - from), a, b));
    // A hit on a or b shows there is no 0 up to and including it, so m_clearTo moves past it. A
    // hit on 0, or no hit before m_textSize, fixes the subject's end.
    if (at < m_textSize && m_text[at] != CharT(0)) {
        m_clearTo = at + 1;
        return at;
    }
    m_subjectLen = at;
    m_clearTo = at;
    m_endKnown = true;
    return -1;
}

// Extends the part known to hold no 0 up to `to`, or finds the subject's end before it, and
// notes where a and b stand in the part it reads.
template <class CharT>
void RegExprEngine<CharT>::clearAhead(int32_t to, CharT a, CharT b)
{
    // Example: with m_clearTo 0 and to 65536, every a or b below 65536 goes into m_noted; if a 0
    // turns up at 1000 first, m_subjectLen becomes 1000 and the end is known.
    to = std::min(to, m_textSize);
    if (m_endKnown || m_clearTo >= to)
        return;
    // The noted list is reused only when it continues where the last scan ended and the pair is
    // the same. Entries before m_notedNext have been used and are dropped.
    if (m_notedTo != m_clearTo || m_notedA != a || m_notedB != b) {
        m_noted.clear();
        m_notedFrom = m_clearTo;
    } else if (m_notedNext > 0) {
        m_notedFrom = m_noted[m_notedNext - 1] + 1;
        m_noted.erase(m_noted.begin(), m_noted.begin() + std::ptrdiff_t(m_notedNext));
    }
    m_notedNext = 0;
    m_notedA = a;
    m_notedB = b;
    int32_t at = m_clearTo;
    for (;;) {
        at += int32_t(findEitherOrZero(m_text + at, size_t(to - at), a, b));
        if (at >= to || m_text[at] == CharT(0))
            break;
        m_noted.push_back(at++);
    }
    // Reaching m_textSize fixes the end too, since the subject cannot extend past its size.
    if (at < to || to == m_textSize) {
        m_subjectLen = at;
        m_endKnown = true;
    }
    m_clearTo = m_notedTo = at;
}

// A try at pos while the end is still unknown: it runs against the part known to hold no 0,
// a window ahead that is read while it is in the cache anyway, so that the scan for the end
// does not have to go over the whole text first. Only a try that asked about that bound is
// made again against the real end. 1: found, -1: gave up, 0: no match here.
template <class CharT>
int RegExprEngine<CharT>::tryWithinBound(int32_t pos, CharT a, CharT b)
{
    // The window is refilled once less than half of it lies ahead of pos.
    constexpr int32_t kWindow = 65536;
    if (!m_endKnown && m_clearTo - pos < kWindow / 2)
        clearAhead(pos + kWindow, a, b);
    if (!m_endKnown) {
        // The try runs with m_clearTo as the subject's end. The step count is kept so that a try
        // that has to be repeated is not charged twice.
        const int64_t steps = m_steps;
        m_subjectLen = m_clearTo;
        m_endSeen = false;
        const bool found = tryMatchAt(pos);
        m_subjectLen = 0;
        // A try that never asked about the bound gives an answer the real end cannot change.
        if (!m_endSeen)
            return found ? 1 : (m_limitHit ? -1 : 0);
        clearGroups();
        m_steps = steps;
        m_limitHit = false;
    }
    subjectEnd();
    if (tryMatchAt(pos))
        return 1;
    return m_limitHit ? -1 : 0;
}

// Finds the first index from from on where the required literal stands, or -1. A 3-unit literal in
// a 10-unit subject can start at most at 7; each hit on its first unit is checked against the
// remaining units.
template <class CharT>
int32_t RegExprEngine<CharT>::findRequired(int32_t from) const
{
    constexpr int32_t H = Layout<CharT>::Header;
    constexpr int32_t IU = Layout<CharT>::IntUnits;
    const int32_t len = readInt(m_requiredNode + H);
    const CharT *lit = Program.data() + m_requiredNode + H + IU;
    const int32_t last = m_subjectLen - len;
    for (int32_t i = from; i <= last;) {
        const int32_t at = i + int32_t(findUnit(m_text + i, size_t(last + 1 - i), lit[0]));
        if (at > last)
            return -1;
        if (std::char_traits<CharT>::compare(m_text + at + 1, lit + 1, size_t(len - 1)) == 0)
            return at;
        i = at + 1;
    }
    return -1;
}

// Searches from a 1-based offset. After the step budget is set, start positions come from one of
// four ways: a single try when anchored, a table of possible first units, every position, or a
// scan for one or two first units. In the last case, when no required literal and no anchor apply,
// the subject's end is not computed first, and tryWithinBound works in windows.
template <class CharT>
bool RegExprEngine<CharT>::searchFrom(int32_t offset)
{
    clearGroups();
    if (!programReady())
        return false;
    if (!m_hasSubject) {
        Error(1005);
        return false;
    }
    if (offset < 1) {
        Error(1006);
        return false;
    }
    const int32_t start = offset - 1;
    // A start past the subject's end finds nothing. m_clearTo is checked first, so a start inside
    // the part known to hold no 0 needs no scan for the end.
    if (start > m_clearTo && start > subjectEnd())
        return false;
    m_steps = 0;
    m_stepBudget = kBaseSteps + kStepsPerChar * (int64_t(m_textSize) + 1);
    m_limitHit = false;
    // 1: found, -1: gave up, 0: go on.
    auto attempt = [&](int32_t i) {
        subjectEnd();
        if (tryMatchAt(i))
            return 1;
        return m_limitHit ? -1 : 0;
    };
    // A leading literal's first unit replaces the computed first set.
    const CharT one = m_firstChar >= 0 ? CharT(m_firstChar) : m_scanA;
    const Scan scan = m_firstChar >= 0 ? Scan::One : m_scan;
    int r = 0;
    if (m_requiredNode >= 0 || m_anchored || (scan != Scan::One && scan != Scan::Two) ||
        one == CharT(0)) {
        const int32_t len = subjectEnd();
        // A required literal that does not occur from start on rules out every match.
        if (m_requiredNode >= 0 && findRequired(start) < 0)
            return false;
        const CharT *s = m_text;
        if (m_anchored) {
            r = attempt(start);
        } else if (scan == Scan::Table) {
            // The end position, i == len, is tried only when the first set holds 0. Units from 256
            // on are tried when m_firstSetHigh is set.
            for (int32_t i = start; i <= len && r == 0; ++i) {
                while (i < len &&
                       (UChar(s[i]) < 256 ? !m_firstTable[UChar(s[i])] : !m_firstSetHigh))
                    ++i;
                if (i == len && !m_firstTable[0])
                    break;
                r = attempt(i);
            }
        } else if (scan == Scan::All) {
            // Every position, the end included.
            for (int32_t i = start; i <= len && r == 0; ++i)
                r = attempt(i);
        } else {
            const CharT other = scan == Scan::Two ? m_scanB : one;
            for (int32_t i = findCandidate(start, one, other); i >= 0 && r == 0;
                 i = findCandidate(i + 1, one, other))
                r = attempt(i);
        }
    } else {
        // Known first characters: the scan for them finds the subject's end on the way.
        const CharT other = scan == Scan::Two ? m_scanB : one;
        for (int32_t i = findCandidate(start, one, other); i >= 0 && r == 0;
             i = findCandidate(i + 1, one, other))
            r = tryWithinBound(i, one, other);
    }
    // A hit limit clears the group slots and records kRegExprErrorMatchLimit, and the search
    // reports no match.
    if (m_limitHit) {
        clearGroups();
        Error(kRegExprErrorMatchLimit);
        return false;
    }
    return r == 1;
}

template <class CharT>
bool RegExprEngine<CharT>::Exec(const TString &text)
{
    // The engine keeps a pointer into text for ExecNext and Substitute.
    setSubject(text.data(), text.size());
    return searchFrom(1);
}

template <class CharT>
bool RegExprEngine<CharT>::Exec(TString &&text)
{
    // A temporary subject is moved into m_ownedSubject, so the engine's pointer stays valid after
    // the call.
    m_ownedSubject = std::move(text);
    setSubject(m_ownedSubject.data(), m_ownedSubject.size());
    return searchFrom(1);
}

// A constant temporary cannot be moved from, but must outlive the call all the same.
template <class CharT>
bool RegExprEngine<CharT>::Exec(const TString &&text)
{
    m_ownedSubject = text;
    setSubject(m_ownedSubject.data(), m_ownedSubject.size());
    return searchFrom(1);
}

template <class CharT>
bool RegExprEngine<CharT>::ExecNext()
{
    // ExecNext needs a previous match; without one it records error 1007.
    if (m_start[0] < 0 || m_end[0] < 0) {
        Error(1007);
        return false;
    }
    // The next search starts right after the match, as a 1-based offset. After an empty match it
    // starts one unit further on, or it would find the same empty match again: an empty match at
    // index 3 gives offset 5, that is, index 4.
    int32_t offset = m_end[0] + 1;
    if (m_start[0] == m_end[0])
        ++offset;
    return searchFrom(offset);
}

// Gives the 1-based start of slot 0 (the whole match) or of a group, or -1 when the slot has no
// match.
template <class CharT>
int32_t RegExprEngine<CharT>::GetMatchPos(int slot) const
{
    if (slot < 0 || slot >= kSlotCount || !m_hasSubject || m_start[size_t(slot)] < 0 ||
        m_end[size_t(slot)] < 0)
        return -1;
    return m_start[size_t(slot)] + 1;
}

template <class CharT>
int32_t RegExprEngine<CharT>::GetMatchLen(int slot) const
{
    if (slot < 0 || slot >= kSlotCount || !m_hasSubject || m_start[size_t(slot)] < 0 ||
        m_end[size_t(slot)] < 0)
        return -1;
    return m_end[size_t(slot)] - m_start[size_t(slot)];
}

// The current text of a slot, read from the subject; empty for an unset slot or a number outside
// the slots.
template <class CharT>
auto RegExprEngine<CharT>::slotText(int slot) const -> TString
{
    if (slot < 0 || slot >= kSlotCount)
        return {};
    const int32_t b = m_start[size_t(slot)];
    const int32_t e = m_end[size_t(slot)];
    if (b < 0 || e < b)
        return {};
    return TString(m_text + b, size_t(e - b));
}

// Expands a template with the current match. A backslash makes the next character literal. $n and
// ${n} give group n, reading several digits capped at 1000, and $& and ${&} give the whole match.
// Any other '$' is kept, as is a trailing '$' or backslash.
template <class CharT>
auto RegExprEngine<CharT>::Substitute(const TString &templ) -> TString
{
    if (!programReady())
        return {};
    if (!m_hasSubject) {
        Error(1005);
        return {};
    }
    TString out;
    out.reserve(templ.size());
    const size_t n = templ.size();
    auto digitAt = [&](size_t i) { return i < n && isDigitChar(UChar(templ[i])); };
    size_t i = 0;
    while (i < n) {
        const uint32_t c = UChar(templ[i]);
        if (c == '\\' && i + 1 < n) {
            out.push_back(templ[i + 1]);
            i += 2;
            continue;
        }
        if (c != '$' || i + 1 >= n) {
            out.push_back(templ[i]);
            ++i;
            continue;
        }
        const uint32_t d = UChar(templ[i + 1]);
        // "$12" reads slot 12, and "${1}0" reads slot 1 followed by the text "0"; a slot outside
        // the table gives the empty text.
        if (isDigitChar(d)) {
            int slot = 0;
            size_t j = i + 1;
            for (; digitAt(j); ++j)
                slot = std::min(slot * 10 + int(UChar(templ[j]) - '0'), 1000);
            out += slotText(slot);
            i = j;
            continue;
        }
        if (d == '&') {
            out += slotText(0);
            i += 2;
            continue;
        }
        if (d == '{') {
            size_t j = i + 2;
            if (j + 1 < n && UChar(templ[j]) == '&' && UChar(templ[j + 1]) == '}') {
                out += slotText(0);
                i = j + 2;
                continue;
            }
            int slot = 0;
            for (; digitAt(j); ++j)
                slot = std::min(slot * 10 + int(UChar(templ[j]) - '0'), 1000);
            if (j < n && UChar(templ[j]) == '}') {
                out += slotText(slot);
                i = j + 1;
                continue;
            }
        }
        out.push_back(templ[i]);
        ++i;
    }
    return out;
}

// The engine's templates are defined in this file, so both builds are instantiated here.
template class RegExprEngine<char>;
template class RegExprEngine<char16_t>;

} // namespace zarnic
