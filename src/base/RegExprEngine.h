#pragma once

// The regular-expression engine shared by TRegExprA (bytes) and TRegExprW (16-bit units).

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

namespace zarnic {

// Modifier bits, addressed by SetModifier with the indexes 1 to 6 in this order.
inline constexpr uint32_t kRegExprModifierI = 1;
inline constexpr uint32_t kRegExprModifierR = 2;
inline constexpr uint32_t kRegExprModifierS = 4;
inline constexpr uint32_t kRegExprModifierG = 8;
inline constexpr uint32_t kRegExprModifierM = 16;
inline constexpr uint32_t kRegExprModifierX = 32;

// Recorded when a search gives up because it took too many steps or too much backtracking
// memory; the search then yields no match.
inline constexpr int32_t kRegExprErrorMatchLimit = 1016;

template <class CharT>
class RegExprEngine
{
public:
    using TString = std::basic_string<CharT>;
    using TInvertCase = CharT (*)(CharT);

    static constexpr int kSlotCount = 15;

    RegExprEngine();
    virtual ~RegExprEngine();
    RegExprEngine(const RegExprEngine &) = delete;
    RegExprEngine &operator=(const RegExprEngine &) = delete;

    void SetExpression(const TString &pattern);
    void Compile();
    void InvalidateProgram();
    void SetModifier(int index, bool on);
    // Letters i r s g m x set their bit, after a "-" they clear it; false on any other letter.
    static bool ParseModifierLetters(const TString &letters, uint32_t &modifiers);
    void SetLinePairedSeparator(const TString &separator);
    bool CheckProgram();

    // A named text is searched in place, without a copy: it must stay alive and unchanged while
    // ExecNext, Substitute and the positions of its matches are used. A temporary is kept.
    bool Exec(const TString &text);
    bool Exec(TString &&text);
    bool Exec(const TString &&text);
    bool ExecNext();
    // 1-based position and length of a slot of the last match; -1 when unset.
    int32_t GetMatchPos(int slot) const;
    int32_t GetMatchLen(int slot) const;
    TString Substitute(const TString &templ);

    virtual void Error(int32_t code);
    virtual TString ErrorMsg(int32_t code) const;
    static CharT InvertCaseChar(CharT c);

    const TString &Expression() const { return m_expression; }
    bool HasExpression() const { return m_hasExpression; }
    uint32_t CompileModifiers() const { return m_compileModifiers; }
    uint32_t ProgramModifiers() const { return m_programModifiers; }
    bool Compiled() const { return m_compiled; }
    bool NoError() const { return m_noError; }
    const std::string &LastErrorMessage() const { return m_lastErrorMessage; }
    int32_t ErrorPos() const { return m_errorPos; }
    bool LinePairedAssigned() const { return m_pairAssigned; }

    uint32_t Modifiers;
    TString SpaceCharacters;
    TString WordCharacters;
    TString LineSeparatorChars;
    TInvertCase InvertCase;
    int32_t Language = 0;

protected:
    // The compiled program; unit 0 holds the check value.
    std::vector<CharT> Program;

private:
    using UChar = std::make_unsigned_t<CharT>;

    struct Flags
    {
        bool HasWidth = false;
        bool Simple = false;
        bool StartsWithStar = false;
    };
    struct Frame
    {
        int32_t Kind, A, B, C, D;
    };
    struct CharSet
    {
        std::array<uint64_t, 4> Low{};
        TString High;
        void clear();
        void add(uint32_t c);
        bool has(uint32_t c) const;
    };
    class ClassBuilder;

    // compiler
    void compileExpression();
    int32_t parseAlternatives(bool group, Flags &flags);
    int32_t parseSequence(Flags &flags);
    int32_t parseQuantified(Flags &flags);
    int32_t parseElement(Flags &flags);
    int32_t parseLiteralRun(Flags &flags);
    int32_t parseClass();
    int32_t emitClass(const ClassBuilder &cb, bool negated, bool noCase);
    int32_t emitListClass(const TString &members, bool negated);
    bool parseBound(int32_t &minCount, int32_t &maxCount);
    bool decodeEscape(uint32_t &value);
    bool atEnd() const { return m_pos >= m_pat.size(); }
    uint32_t cur() const { return m_pos < m_pat.size() ? UChar(m_pat[m_pos]) : 0; }
    uint32_t peek(size_t ahead) const;

    int32_t emitNode(int kind);
    void emitInt(int32_t v);
    void emitUnit(uint32_t v) { Program.push_back(static_cast<CharT>(v)); }
    void insertNode(int kind, int32_t at, std::initializer_list<int32_t> ints);
    int32_t readInt(int32_t at) const;
    void writeInt(int32_t at, int32_t v);
    int32_t nextOf(int32_t node) const;
    void linkTail(int32_t chain, int32_t target);
    void linkOperandTail(int32_t node, int32_t target);
    void buildOptimisation(const Flags &top);
    void collectFirstChars();
    bool operandMatchesChar(int32_t node, uint32_t c) const;

    // matcher. Its steps are small functions for reading's sake; always_inline folds them back
    // into the one loop of runProgram, which the compiler does not do on its own.
    // Where the walk is: a node of the program and a position in the subject.
    struct Cursor
    {
        int32_t Node;
        int32_t Pos;
    };
    // A single-character repeat being tried: the counts go down from the most (greedy) or up
    // from the least (lazy); Step is the characters per repeat.
    struct Repeat
    {
        int32_t Node, From, Count, Min, Max, Step;
        bool Lazy;
    };
    // Where the walk goes after a step: on at the cursor, back to the latest choice, done.
    enum class Next { Jump, Fail, Match, Abort, NoMatch };

    bool searchFrom(int32_t offset);
    bool tryMatchAt(int32_t pos);
    bool runProgram(int32_t startPos, int32_t &endPos);
    [[gnu::always_inline]] Next matchNode(Cursor &at, Repeat &rep);
    [[gnu::always_inline]] Next follow(Cursor &at);
    [[gnu::always_inline]] bool assertionHolds(int kind, int32_t pos) const;
    [[gnu::always_inline]] bool matchLiteral(Cursor &at, bool noCase) const;
    [[gnu::always_inline]] bool matchOneChar(int kind, Cursor &at) const;
    [[gnu::always_inline]] bool matchBackRef(Cursor &at, bool noCase) const;
    [[gnu::always_inline]] Next enterAlternative(Cursor &at);
    [[gnu::always_inline]] Next markGroup(Cursor &at, int kind);
    [[gnu::always_inline]] Next markIteration(Cursor &at, bool endOfIteration);
    [[gnu::always_inline]] int32_t repeatOperand(int32_t node, int32_t &minCount,
                                                 int32_t &maxCount) const;
    [[gnu::always_inline]] int32_t operandStep(int32_t operand) const;
    [[gnu::always_inline]] int32_t lookaheadChar(int32_t follower) const;
    [[gnu::always_inline]] Next startRepeat(Cursor &at, Repeat &rep, bool lazy);
    [[gnu::always_inline]] Next tryRepeat(Cursor &at, Repeat &rep);
    [[gnu::always_inline]] Next enterLoop(Cursor &at);
    [[gnu::always_inline]] Next runLoopBody(Cursor &at, int32_t done);
    [[gnu::always_inline]] bool mayRepeatLoop(int32_t node, int32_t pos) const;
    [[gnu::always_inline]] Next loopNode(Cursor &at, bool lazy);
    [[gnu::always_inline]] Next leaveLoop(Cursor &at);
    [[gnu::always_inline]] Next backtrack(Cursor &at, Repeat &rep);
    int32_t countRepeats(int32_t operand, int32_t maxCount, int32_t pos, int32_t &step);
    bool growStack();
    [[gnu::always_inline]] bool pushFrame(int32_t kind, int32_t a, int32_t b = 0, int32_t c = 0,
                                          int32_t d = 0);
    bool singleMatches(int32_t node, uint32_t c) const;
    bool classHas(const CharT *operand, uint32_t c) const;
    uint32_t inv(uint32_t c) const;
    bool isLineSeparator(uint32_t c) const { return m_lineSet.has(c); }
    bool isWordChar(uint32_t c) const { return m_wordSet.has(c); }
    [[gnu::always_inline]] bool atEnd(int64_t pos) const;
    bool lineStartAt(int32_t pos) const;
    bool lineEndAt(int32_t pos) const;
    bool backRefAt(int n, bool noCase, int32_t pos) const;
    void setSubject(const CharT *text, size_t size);
    int32_t subjectEnd();
    int32_t findCandidate(int32_t from, CharT a, CharT b);
    void clearAhead(int32_t to, CharT a, CharT b);
    int tryWithinBound(int32_t pos, CharT a, CharT b);
    int32_t findRequired(int32_t from) const;
    void clearGroups();
    void rebuildSets();
    void refreshLookups(unsigned which);
    bool programReady();
    TString slotText(int slot) const;

    // settings and program state
    TString m_expression;
    bool m_hasExpression = false;
    uint32_t m_compileModifiers = 0;
    uint32_t m_programModifiers = 0;
    bool m_compiled = false;
    bool m_pairAssigned = true;
    CharT m_pairHead;
    CharT m_pairTail;

    // optimisation information
    int32_t m_firstChar = -1;
    bool m_anchored = false;
    int32_t m_requiredNode = -1;
    std::array<uint64_t, 4> m_firstSet{};
    bool m_firstSetAll = true;
    bool m_firstSetHigh = true;
    // How start positions are found: every position, one or two characters by a fast find,
    // or a table lookup per position.
    enum class Scan { All, One, Two, Table };
    Scan m_scan = Scan::All;
    CharT m_scanA = 0;
    CharT m_scanB = 0;
    std::array<uint8_t, 256> m_firstTable{};
    int32_t m_registerCount = 0;

    // compile state
    TString m_pat;
    size_t m_pos = 0;
    int m_groupsOpened = 1;
    bool m_compiling = false;

    // errors
    std::string m_lastErrorMessage;
    int32_t m_errorPos = 0;
    bool m_noError = true;

    // subject and match state. The subject ends at its first 0, which is found lazily: a
    // search that rules out every start position never needs the end, and a try that stays
    // short of m_clearTo does not either. m_subjectLen holds once m_endKnown is set; before
    // that, [0, m_clearTo) is known to hold no 0, and a try runs with m_subjectLen at that
    // bound, noting in m_endSeen when it asked whether a position lies beyond.
    TString m_ownedSubject;
    const CharT *m_text = nullptr;
    int32_t m_textSize = 0;
    bool m_hasSubject = false;
    bool m_endKnown = false;
    int32_t m_clearTo = 0;
    int32_t m_subjectLen = 0;
    mutable bool m_endSeen = false;
    // Where m_notedA or m_notedB stand in [m_notedFrom, m_notedTo), met by the scan for a 0
    // ahead, so that the search for the next start does not read that part again.
    std::vector<int32_t> m_noted;
    size_t m_notedNext = 0;
    int32_t m_notedFrom = 0;
    int32_t m_notedTo = 0;
    CharT m_notedA = 0;
    CharT m_notedB = 0;
    std::array<int32_t, kSlotCount> m_start{};
    std::array<int32_t, kSlotCount> m_end{};
    int32_t m_level = 0;
    std::array<int32_t, 11> m_counter{};
    std::array<int32_t, 11> m_iterStart{};
    std::vector<int32_t> m_registers;
    std::vector<Frame> m_stack; // grows, never shrinks; m_stackTop frames are in use
    size_t m_stackTop = 0;
    int64_t m_steps = 0;
    int64_t m_stepBudget = 0;
    bool m_limitHit = false;

    // lookups rebuilt before each use of the program, as far as it reads them
    unsigned m_lookupsUsed = 0;
    CharSet m_lineSet;
    CharSet m_wordSet;
    CharSet m_spaceSet;
    std::array<CharT, 256> m_invTable{};
    TString m_builtLines;
    TString m_builtWords;
    TString m_builtSpaces;
    TInvertCase m_builtInvert = nullptr;
    unsigned m_lookupsBuilt = 0;
};

extern template class RegExprEngine<char>;
extern template class RegExprEngine<char16_t>;

} // namespace zarnic
