/*
 * Builds and queries a light tree of elements and text parsed from HTML-like or XML-like text.
 * TDocDOM owns a root node, and ParseText scans the text one character at a time, adding element
 * and text nodes under the current node. It tolerates unclosed and stray closing tags and stops
 * early at the byte, node, depth and stop-tag limits. TDOMNode owns its children, offers name,
 * path and CSS-like selector searches and attribute and class lookups, and rebuilds markup from
 * the tree. DecodeXmlText and EscapeXmlText convert between character references and plain UTF-8
 * text.
 */
#include "docs/QRLDocDOM.h"

#include "base/QRLBasic.h"
#include "base/Utf8.h"
#include "docs/QRLTextFiles.h"

#include <algorithm>

namespace zarnic {

namespace {

// True when every byte has its high bit clear.
bool isAscii(std::string_view S)
{
    return std::all_of(S.begin(), S.end(), [](char C) { return (C & 0x80) == 0; });
}

// Pure ASCII pairs fold only A to Z; anything else compares both sides after UTF-8 lower-casing.
bool equalsIgnoreCase(std::string_view A, std::string_view B)
{
    if (isAscii(A) && isAscii(B))
        return A.size() == B.size() &&
               std::equal(A.begin(), A.end(), B.begin(), [](char X, char Y) {
                   auto low = [](char C) { return C >= 'A' && C <= 'Z' ? char(C + 32) : C; };
                   return low(X) == low(Y);
               });
    return utf8::LowerCase(A) == utf8::LowerCase(B);
}

bool isCombinator(char C)
{
    return C == ' ' || C == '>' || C == '~' || C == '+';
}

// True for tab, line feed, carriage return, and code points from 0x20 up to 0x10FFFF except
// surrogates, 0xFFFE and 0xFFFF.
bool xmlAllows(uint32_t Cp)
{
    if (Cp < 0x20)
        return Cp == 9 || Cp == 10 || Cp == 13;
    if (Cp >= 0xD800 && Cp <= 0xDFFF)
        return false;
    return Cp != 0xFFFE && Cp != 0xFFFF && Cp <= 0x10FFFF;
}

} // namespace

// ---- TDOMNode ----

TDOMNode::TDOMNode(TDOMNode *AParent, TDOMNodeType ANodeType, std::string_view NameOrText,
                   std::string_view AttributeText)
    : Parent(AParent), NodeType(ANodeType)
{
    // A text node keeps NameOrText as its content; every other node takes it as its name.
    if (ANodeType == dntText)
        Text = NameOrText;
    else
        Name = NameOrText;
    if (AttributeText.empty())
        return;
    Attributes.AddFromAttributeText(AttributeText);
    std::string value;
    // Id and Classes are filled once here from the attribute text; after that, Id stays in sync
    // with the attributes only through SetId.
    Attributes.TryGetValueIgnoreCase("id", Id, "");
    if (Attributes.TryGetValueIgnoreCase("class", value, "")) {
        // Class text is split on spaces and empty pieces are dropped, so class="a  b" gives a and
        // b.
        TStrArray parts;
        ExplodeByChar(parts, ' ', value);
        for (const std::string &part : parts) {
            const std::string_view t = TrimmedView(part);
            if (!t.empty())
                Classes.Items.emplace_back(t);
        }
    }
}

TDOMNode::~TDOMNode()
{
    ClearChildren();
}

TDOMNode *TDOMNode::AddChild(TDOMNodeType ANodeType, std::string_view NameOrText,
                             std::string_view AttributeText)
{
    // This node owns the child and deletes it in ClearChildren; the child starts with the parent's
    // CaseSensitive flag.
    auto *node = new TDOMNode(this, ANodeType, NameOrText, AttributeText);
    node->CaseSensitive = CaseSensitive;
    Children.push_back(node);
    return node;
}

void TDOMNode::ClearChildren()
{
    for (TDOMNode *child : Children)
        delete child;
    Children.clear();
}

int32_t TDOMNode::IndexInParent() const
{
    // A linear search among the siblings; a node without a parent gives -1.
    if (!Parent)
        return -1;
    const auto &siblings = Parent->Children;
    const auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() ? -1 : static_cast<int32_t>(it - siblings.begin());
}

void TDOMNode::SetCaseSensitive(bool Value)
{
    // Recurses into the children; a node whose flag already equals Value returns without visiting
    // them.
    if (CaseSensitive == Value)
        return;
    CaseSensitive = Value;
    for (TDOMNode *child : Children)
        child->SetCaseSensitive(Value);
}

void TDOMNode::SetId(std::string_view Value)
{
    if (Id == Value)
        return;
    Id = Value;
    // Attributes are updated along with Id, so rebuilt markup shows the new value.
    Attributes.SetValueIgnoreCase("id", Value);
}

bool TDOMNode::sameText(std::string_view A, std::string_view B) const
{
    return CaseSensitive ? A == B : equalsIgnoreCase(A, B);
}

bool TDOMNode::HasAttribute(std::string_view AName) const
{
    return Attributes.ContainsKey(AName);
}

std::string TDOMNode::GetAttribute(std::string_view AName) const
{
    // The lookup ignores case unless CaseSensitive is set; a missing attribute gives an empty
    // string.
    if (CaseSensitive)
        return Attributes.GetValue(AName, "");
    std::string value;
    Attributes.TryGetValueIgnoreCase(AName, value, "");
    return value;
}

int32_t TDOMNode::GetAttributeInt(std::string_view AName, int32_t Default) const
{
    // Surrounding blanks are trimmed; a missing or non-numeric value gives Default.
    return StrToIntDefEx(TrimmedView(GetAttribute(AName)), Default);
}

bool TDOMNode::HasClass(std::string_view AName) const
{
    // A leading dot is ignored, so .note and note test the same class; an empty name is never a
    // class.
    if (!AName.empty() && AName.front() == '.')
        AName.remove_prefix(1);
    if (AName.empty())
        return false;
    return std::any_of(Classes.Items.begin(), Classes.Items.end(),
                       [&](const std::string &C) { return sameText(C, AName); });
}

// Tests the selector against this node, reading it from the right: the rightmost part must match
// this node, and the rest is checked on the parent, the siblings or the ancestors. It handles *,
// comma lists, descendant, >, + and ~ combinators, attribute tests in brackets, tag.class, #id,
// .class and :empty.
bool TDOMNode::MatchesSelector(std::string_view Selector) const
{
    if (Selector.empty())
        return false;
    if (Selector == "*")
        return true;
    // A comma list matches when any of its trimmed parts matches.
    if (Selector.find(',') != std::string_view::npos) {
        TStrArray parts;
        ExplodeByChar(parts, ',', Selector);
        return std::any_of(parts.begin(), parts.end(),
                           [&](const std::string &P) { return MatchesSelector(TrimmedView(P)); });
    }
    // The last combinator and any combinator characters just before it form one run; in ul > li
    // the run is " > ", trimmed to >, with ul on the left and li on the right.
    const size_t lastComb = Selector.find_last_of(" >~+");
    if (lastComb != std::string_view::npos) {
        size_t runStart = lastComb;
        while (runStart > 0 && isCombinator(Selector[runStart - 1]))
            --runStart;
        const std::string_view left = Selector.substr(0, runStart);
        const std::string_view comb =
            TrimmedView(Selector.substr(runStart, lastComb + 1 - runStart));
        const std::string_view right = Selector.substr(lastComb + 1);
        // A selector that starts with a combinator, such as > li, has nothing on the left and
        // never matches.
        if (left.empty() || !MatchesSelector(right))
            return false;
        // General sibling: some earlier sibling, text nodes included, must match the left part.
        if (comb == "~") {
            if (!Parent)
                return false;
            for (const TDOMNode *sib : Parent->Children) {
                if (sib == this)
                    break;
                if (sib->MatchesSelector(left))
                    return true;
            }
            return false;
        }
        if (comb == ">")
            return Parent && Parent->MatchesSelector(left);
        if (comb == "+") {
            // The adjacent-sibling test skips text nodes, so whitespace between the tags does not
            // break the match.
            const TDOMNode *prev = GetPreviousSibling(true);
            return prev && prev->MatchesSelector(left);
        }
        // A blank combinator means descendant: any ancestor, up to the root, may match.
        if (comb.empty()) {
            for (const TDOMNode *a = Parent; a; a = a->Parent)
                if (a->MatchesSelector(left))
                    return true;
        }
        return false;
    }
    const size_t open = Selector.find('[');
    // For attribute tests, any tag before the bracket must match too; then ~=, *=, = and a bare
    // name are tried in that order.
    if (open != std::string_view::npos && Selector.back() == ']') {
        if (open > 0 && !MatchesSelector(Selector.substr(0, open)))
            return false;
        const std::string_view test = Selector.substr(open + 1, Selector.size() - open - 2);
        size_t at = test.find("~=");
        if (at != std::string_view::npos) {
            std::string have = Attributes.GetValue(TrimmedView(test.substr(0, at)), "");
            // For ~=, colons and semicolons count as word breaks, so [style~=bold] matches
            // style="color:red;bold".
            std::replace(have.begin(), have.end(), ':', ' ');
            std::replace(have.begin(), have.end(), ';', ' ');
            return (" " + have + " ").find(" " + std::string(test.substr(at + 2)) + " ") !=
                   std::string::npos;
        }
        at = test.find("*=");
        if (at != std::string_view::npos) {
            const std::string have = Attributes.GetValue(TrimmedView(test.substr(0, at)), "");
            // *= is a plain substring test on the value.
            return have.find(test.substr(at + 2)) != std::string::npos;
        }
        at = test.find('=');
        if (at != std::string_view::npos)
            return Attributes.ContainsPair(TrimmedView(test.substr(0, at)), test.substr(at + 1));
        return Attributes.ContainsKey(test);
    }
    const size_t dot = Selector.find('.');
    // tag.class needs at least one character before the dot; a leading dot is handled below as a
    // class.
    if (dot != std::string_view::npos && dot >= 1)
        return sameText(TrimmedView(Selector.substr(0, dot)), Name) &&
               HasClass(TrimmedView(Selector.substr(dot + 1)));
    // A colon at index 2 or later starts a pseudo-class that is dropped, so li:hover matches just
    // like li; :empty is tested only when it stands alone.
    const size_t colon = Selector.find(':', 2);
    if (colon == std::string_view::npos) {
        switch (Selector.front()) {
        case '#':
            // The Id comparison follows CaseSensitive, so #main matches a node whose Id is main.
            return sameText(Selector, "#" + Id);
        case '.':
            return HasClass(Selector);
        case ':':
            return Selector == ":empty" && Children.empty();
        default:
            return sameText(Selector, Name);
        }
    }
    return MatchesSelector(TrimmedView(Selector.substr(0, Selector.find(':'))));
}

TDOMNode *TDOMNode::FindAncestorByName(std::string_view AName) const
{
    // Starts at the parent and compares names exactly, whatever CaseSensitive says.
    for (TDOMNode *a = Parent; a; a = a->Parent)
        if (a->Name == AName)
            return a;
    return nullptr;
}

TDOMNode *TDOMNode::FindChildByName(std::string_view AName) const
{
    // Looks at direct children only; text nodes are skipped and the first match wins.
    for (TDOMNode *child : Children)
        if (child->NodeType != dntText && child->Name == AName)
            return child;
    return nullptr;
}

TDOMNode *TDOMNode::FindElementByName(std::string_view AName)
{
    // Searches depth first in document order, this node included.
    if (NodeType != dntText && Name == AName)
        return this;
    for (TDOMNode *child : Children)
        if (TDOMNode *found = child->FindElementByName(AName))
            return found;
    return nullptr;
}

TDOMNode *TDOMNode::FindBySelector(std::string_view Selector)
{
    // Uses the same preorder as FindElementByName, so it returns the first match in document
    // order, which may be this node.
    if (MatchesSelector(Selector))
        return this;
    for (TDOMNode *child : Children)
        if (TDOMNode *found = child->FindBySelector(Selector))
            return found;
    return nullptr;
}

void TDOMNode::FindAllByName(std::string_view AName, TDOMNodeArray &Nodes)
{
    // Collects every match, including matches nested inside other matches.
    if (NodeType != dntText && Name == AName)
        Nodes.push_back(this);
    for (TDOMNode *child : Children)
        child->FindAllByName(AName, Nodes);
}

TDOMNode *TDOMNode::GetPreviousSibling(bool SkipText) const
{
    // For the root the index is -1, so the loop never runs and Parent is never read.
    const int32_t index = IndexInParent();
    for (int32_t i = index - 1; i >= 0; --i) {
        TDOMNode *sib = Parent->Children[size_t(i)];
        if (!SkipText || sib->NodeType != dntText)
            return sib;
    }
    return nullptr;
}

void TDOMNode::appendXml(std::string &Out) const
{
    // Text is written exactly as stored, without escaping.
    if (NodeType == dntText) {
        Out += Text;
        return;
    }
    if (NodeType == dntRoot) {
        for (const TDOMNode *child : Children)
            child->appendXml(Out);
        return;
    }
    std::string attributes;
    if (Attributes.GetCount() > 0)
        attributes = " " + Attributes.ToAttributeText();
    // A childless node with a non-default ClosingType is written as <br/> when self-closing, or as
    // <br> when it has no closing tag.
    if (ClosingType != dncDefault && Children.empty()) {
        Out += "<" + Name + attributes + (ClosingType == dncSelfClosing ? "/>" : ">");
        return;
    }
    Out += "<" + Name + attributes + ">";
    for (const TDOMNode *child : Children)
        child->appendXml(Out);
    // With children, a dncNone node still gets its opening tag and its content but no closing tag,
    // matching the way the parser marked it.
    if (ClosingType != dncNone)
        Out += "</" + Name + ">";
}

void TDOMNode::GetXml(std::string &Out) const
{
    Out.clear();
    appendXml(Out);
}

void TDOMNode::GetInnerXml(std::string &Out) const
{
    // The inner markup of a text node is its text; for an element it is the children's markup
    // without the element's own tags.
    Out.clear();
    if (NodeType == dntText) {
        Out = Text;
        return;
    }
    for (const TDOMNode *child : Children)
        child->appendXml(Out);
}

void TDOMNode::appendTextJoined(std::string_view Separator, std::string &Out) const
{
    // Only non-empty Text fields are joined, in document order, with Separator between them:
    // <p>a<b>b</b></p> with ", " gives a, b.
    if (!Text.empty()) {
        if (!Out.empty())
            Out += Separator;
        Out += Text;
    }
    for (const TDOMNode *child : Children)
        child->appendTextJoined(Separator, Out);
}

void TDOMNode::GetTextJoined(std::string_view Separator, std::string &Out) const
{
    Out.clear();
    appendTextJoined(Separator, Out);
}

void TDOMNode::GetChildText(std::string_view Selector, std::string &Out)
{
    Out.clear();
    // The result is empty when nothing matches; the search includes this node itself.
    if (TDOMNode *node = FindBySelector(Selector))
        node->GetInnerXml(Out);
}

int32_t AddDOMNode(TDOMNodeArray &Nodes, TDOMNode *Node)
{
    // Returns the new node's index in Nodes.
    Nodes.push_back(Node);
    return static_cast<int32_t>(Nodes.size()) - 1;
}

// ---- TDocDOM ----

TDocDOM::TDocDOM() : Root(new TDOMNode(nullptr, dntRoot, "", "")) {}

TDocDOM::~TDocDOM()
{
    // Deleting the root frees the whole tree through the node destructors.
    delete Root;
}

bool TDocDOM::LoadFromFile(const std::string &FileName)
{
    return ParseText(LoadTextFile(FileName));
}

bool TDocDOM::ParseText(std::string_view Text)
{
    // Any earlier tree and prolog are discarded first.
    Root->ClearChildren();
    Prolog.clear();
    // Input beyond MaxTextBytes is ignored; a value of zero or less means no limit.
    if (MaxTextBytes > 0 && Text.size() > static_cast<uint64_t>(MaxTextBytes))
        Text = Text.substr(0, static_cast<size_t>(MaxTextBytes));
    int64_t nodes = 0;
    // Counts the node about to be added; false when the tree is full.
    const auto room = [&] { return MaxNodes <= 0 || nodes++ < MaxNodes; };
    bool stopped = false;
    size_t start = 0;
    // When the text has declarations, everything before the first < not followed by ! or ? becomes
    // Prolog: for <?xml?><!DOCTYPE x><r> the prolog is the first two parts and parsing starts at
    // <r>.
    if (Text.find("<!") != std::string_view::npos || Text.find("<?") != std::string_view::npos) {
        for (size_t i = Text.find('<'); i != std::string_view::npos; i = Text.find('<', i + 1)) {
            if (i + 1 >= Text.size() || (Text[i + 1] != '!' && Text[i + 1] != '?')) {
                Prolog = Text.substr(0, i);
                start = i;
                break;
            }
        }
    }
    TDOMNode *current = Root;
    int32_t depth = 0;
    bool inTag = false;
    size_t tagStart = 0, nameEnd = std::string_view::npos, textStart = std::string_view::npos;
    // stopped ends the loop once the tag named StopAtTag has been handled.
    for (size_t i = start; i < Text.size() && !stopped; ++i) {
        const char c = Text[i];
        if (c == '<') {
            // A pending run of text, even whitespace only, becomes a text node before the tag
            // starts.
            if (textStart != std::string_view::npos) {
                // When room() fails, parsing ends with the tree built so far and the result is
                // still true.
                if (!room())
                    return true;
                current->AddChild(dntText, Text.substr(textStart, i - textStart), "");
                textStart = std::string_view::npos;
            }
            inTag = true;
            tagStart = i + 1;
            nameEnd = std::string_view::npos;
            continue;
        }
        if (!inTag) {
            // Outside tags, a stray > is skipped only where it would start a run of text.
            if (textStart == std::string_view::npos && c != '>')
                textStart = i;
            continue;
        }
        if (c != '>') {
            // Only a space ends the tag name; everything after it, up to >, is the attribute text.
            if (c == ' ' && nameEnd == std::string_view::npos)
                nameEnd = i;
            continue;
        }
        const std::string_view content = Text.substr(tagStart, i - tagStart);
        std::string name(nameEnd == std::string_view::npos
                             ? content
                             : Text.substr(tagStart, nameEnd - tagStart));
        std::string_view attributes;
        if (nameEnd != std::string_view::npos) {
            attributes = Text.substr(nameEnd, i - nameEnd);
            // Trailing slashes are taken off the attributes, so <img src=x /> has the attribute
            // text src=x.
            while (!attributes.empty() && attributes.back() == '/')
                attributes.remove_suffix(1);
            attributes = TrimmedView(attributes);
        }
        inTag = false;
        nameEnd = std::string_view::npos;
        // <> has no name and is skipped.
        if (name.empty())
            continue;
        // The check uses the raw name, so parsing also stops after a closing tag when StopAtTag is
        // /body.
        stopped = !StopAtTag.empty() && name == StopAtTag;
        if (name.front() == '/') {
            const std::string_view closing = std::string_view(name).substr(1);
            // Closing the current element moves up one level.
            if (current->Name == closing) {
                current = current->Parent ? current->Parent : Root;
                depth = std::max(0, depth - 1);
                continue;
            }
            // A closing tag for an open ancestor closes every element in between; a stray tag that
            // matches nothing, or matches only the root, is ignored.
            TDOMNode *ancestor = current->FindAncestorByName(closing);
            if (!ancestor || !ancestor->Parent)
                continue;
            // Elements that are skipped are marked as never closed, e.g. in <p><b>x</p> the b node
            // gets dncNone, and depth drops once for each level left.
            for (TDOMNode *n = current; n != ancestor; n = n->Parent, --depth)
                if (n->Name != closing)
                    n->ClosingType = dncNone;
            current = ancestor->Parent;
            depth = std::max(0, depth - 1);
            continue;
        }
        if (!room())
            return true;
        // A slash just before > makes an empty element that never becomes the current node; every
        // / in its name is removed, so <br/> gives br.
        if (Text[i - 1] == '/') {
            name.erase(std::remove(name.begin(), name.end(), '/'), name.end());
            current->AddChild(dntNode, name, attributes)->ClosingType = dncSelfClosing;
            continue;
        }
        TDOMNode *node = current->AddChild(dntNode, name, attributes);
        // Past MaxDepth, elements are added but not entered: their content is placed beside them,
        // and they are written without a closing tag.
        if (depth >= MaxDepth) {
            node->ClosingType = dncNone;
            continue;
        }
        current = node;
        ++depth;
    }
    return true;
}

// Walks direct children by exact name, taking the first match at each step and skipping blank
// segments; a path with no names at all returns nullptr, not the root.
TDOMNode *TDocDOM::FindNodeByPath(std::string_view Path) const
{
    TStrArray parts;
    ExplodeByChar(parts, '/', Path);
    TDOMNode *node = Root;
    bool stepped = false;
    for (const std::string &part : parts) {
        if (TrimmedView(part).empty())
            continue;
        node = node->FindChildByName(part);
        if (!node)
            return nullptr;
        stepped = true;
    }
    return stepped ? node : nullptr;
}

TDOMNode *TDocDOM::FindFirstNodeByName(std::string_view AName) const
{
    return Root->FindElementByName(AName);
}

namespace {

// With Nested false, the search does not look inside a match, so <div><div/></div> gives one node
// instead of two.
void collectByName(TDOMNode *Node, std::string_view AName, bool Nested, TDOMNodeArray &Nodes)
{
    if (Node->NodeType != dntText && Node->Name == AName) {
        Nodes.push_back(Node);
        if (!Nested)
            return;
    }
    for (TDOMNode *child : Node->Children)
        collectByName(child, AName, Nested, Nodes);
}

// A match ends the search in that branch, but later branches overwrite Found, so the result is the
// last outermost match in document order.
void lastTopMatch(TDOMNode *Node, std::string_view Selector, TDOMNode *&Found)
{
    if (Node->MatchesSelector(Selector)) {
        Found = Node;
        return;
    }
    for (TDOMNode *child : Node->Children)
        lastTopMatch(child, Selector, Found);
}

} // namespace

void TDocDOM::FindNodesByName(std::string_view AName, bool Nested, TDOMNodeArray &Nodes) const
{
    Nodes.clear();
    collectByName(Root, AName, Nested, Nodes);
}

TDOMNode *TDocDOM::FindNodeBySelector(std::string_view Selector) const
{
    TDOMNode *found = nullptr;
    lastTopMatch(Root, Selector, found);
    return found;
}

void TDocDOM::GetTextByName(std::string_view AName, bool Trim, std::string_view Default,
                            std::string &Out) const
{
    // Uses the first element with that name and returns its inner markup undecoded, trimmed on
    // request; Default is used only when no element has that name.
    const TDOMNode *node = FindFirstNodeByName(AName);
    if (!node) {
        Out = Default;
        return;
    }
    node->GetInnerXml(Out);
    if (Trim)
        Out = std::string(TrimmedView(Out));
}

int32_t TDocDOM::GetIntByName(std::string_view AName, int32_t Default) const
{
    std::string text;
    // The text is trimmed first; empty or non-numeric text gives Default.
    GetTextByName(AName, true, "", text);
    return StrToIntDefEx(text, Default);
}

void TDocDOM::GetTextBySelector(std::string_view Selector, bool Trim, std::string_view Default,
                                std::string &Out) const
{
    const TDOMNode *node = FindNodeBySelector(Selector);
    if (!node) {
        Out = Default;
        return;
    }
    node->GetInnerXml(Out);
    if (Trim)
        Out = std::string(TrimmedView(Out));
}

void TDocDOM::GetAttributeBySelector(std::string_view Selector, std::string_view AttributeName,
                                     std::string_view Default, bool Trim, std::string &Value) const
{
    const TDOMNode *node = FindNodeBySelector(Selector);
    // Default is used when either the node or the attribute is missing.
    if (!node || !node->Attributes.TryGetValue(AttributeName, Value, Default)) {
        Value = Default;
        return;
    }
    if (Trim)
        Value = std::string(TrimmedView(Value));
}

// ---- Escaping ----

std::string DecodeXmlText(std::string_view Text)
{
    // Replaces the five named entities and decimal or hex character references with UTF-8.
    // Anything else keeps its &, and scanning goes on right after it, so the rest of the text is
    // copied literally.
    std::string out;
    out.reserve(Text.size());
    size_t i = 0;
    while (i < Text.size()) {
        const size_t amp = Text.find('&', i);
        if (amp == std::string_view::npos) {
            out.append(Text.substr(i));
            break;
        }
        out.append(Text.substr(i, amp - i));
        i = amp + 1;
        const size_t semi = Text.find(';', amp);
        // With no ; within 12 bytes of the &, there is no reference; &#x1F600; spans 8 bytes and
        // is within the limit.
        if (semi == std::string_view::npos || semi - amp > 12) {
            out += '&';
            continue;
        }
        const std::string_view ref = Text.substr(amp + 1, semi - amp - 1);
        static const std::pair<std::string_view, char> named[] = {
            {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"apos", '\''}, {"quot", '"'}};
        bool done = false;
        for (const auto &[key, ch] : named)
            if (ref == key) {
                out += ch;
                done = true;
            }
        if (!done && ref.size() >= 2 && ref[0] == '#') {
            const bool hex = ref[1] == 'x' || ref[1] == 'X';
            const std::string_view digits = ref.substr(hex ? 2 : 1);
            uint32_t cp = 0;
            bool ok = !digits.empty();
            for (char d : digits) {
                uint32_t v;
                if (d >= '0' && d <= '9')
                    v = uint32_t(d - '0');
                else if (hex && d >= 'a' && d <= 'f')
                    v = uint32_t(d - 'a' + 10);
                else if (hex && d >= 'A' && d <= 'F')
                    v = uint32_t(d - 'A' + 10);
                else {
                    ok = false;
                    break;
                }
                cp = cp * (hex ? 16 : 10) + v;
                // Accumulation stops past 0x10FFFF, so the value cannot wrap around.
                if (cp > 0x10FFFF) {
                    ok = false;
                    break;
                }
            }
            // Code points that XML forbids, such as &#0; or a surrogate, are left as literal text.
            if (ok && xmlAllows(cp)) {
                utf8::Encode(cp, out);
                done = true;
            }
        }
        if (done)
            i = semi + 1;
        else
            out += '&';
    }
    return out;
}

// Walks the text one UTF-8 character at a time. Undecodable bytes and an encoded NUL become a
// space, characters XML does not allow are dropped, the five markup characters become entities,
// and everything else is copied byte for byte.
std::string EscapeXmlText(std::string_view Text, bool ForAttribute)
{
    std::string out;
    out.reserve(Text.size() + Text.size() / 8);
    size_t i = 0;
    while (i < Text.size()) {
        const utf8::DecodedChar dc = utf8::Decode(Text, i);
        // A zero length counts as 1, so the loop always advances.
        const size_t len = size_t(std::max(dc.Length, 1));
        const unsigned char first = static_cast<unsigned char>(Text[i]);
        // A lone byte of 0x80 or more did not decode; a multi-byte sequence that decodes to 0 is
        // replaced as well.
        if ((len == 1 && first >= 0x80) || (dc.CodePoint == 0 && len > 1)) {
            out += ' ';
        } else if (xmlAllows(dc.CodePoint)) {
            switch (dc.CodePoint) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '\'':
                out += "&apos;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\t':
                // Tab and line feed become references only inside attributes, where XML readers
                // would otherwise normalise them to spaces.
                out += ForAttribute ? "&#9;" : "\t";
                break;
            case '\n':
                out += ForAttribute ? "&#10;" : "\n";
                break;
            case '\r':
                out += ForAttribute ? "&#13;" : "&#13;";
                break;
            default:
                out.append(Text.substr(i, len));
            }
        }
        i += len;
    }
    return out;
}

} // namespace zarnic
