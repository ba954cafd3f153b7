#pragma once

#include "base/QRLArrayObjects.h"
#include "base/QRLBasic.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zarnic {

enum TDOMNodeType : int32_t { dntRoot, dntNode, dntText };
enum TDOMNodeClosingType : int32_t { dncDefault, dncSelfClosing, dncNone };

class TDOMNode;
using TDOMNodeArray = std::vector<TDOMNode *>;

// One node of a forgiving XML/HTML tree; owns its children.
class TDOMNode final
{
public:
    TDOMNode(TDOMNode *AParent, TDOMNodeType ANodeType, std::string_view NameOrText,
             std::string_view AttributeText);
    ~TDOMNode();
    TDOMNode(const TDOMNode &) = delete;
    TDOMNode &operator=(const TDOMNode &) = delete;

    TDOMNode *AddChild(TDOMNodeType ANodeType, std::string_view NameOrText,
                       std::string_view AttributeText);
    void ClearChildren();
    int32_t ChildCount() const { return static_cast<int32_t>(Children.size()); }
    int32_t IndexInParent() const;
    bool IsEmpty() const { return Children.empty(); }
    void SetCaseSensitive(bool Value);
    void SetId(std::string_view Value);
    bool HasAttribute(std::string_view AName) const;
    std::string GetAttribute(std::string_view AName) const;
    int32_t GetAttributeInt(std::string_view AName, int32_t Default) const;
    bool HasClass(std::string_view AName) const;
    bool MatchesSelector(std::string_view Selector) const;
    TDOMNode *FindAncestorByName(std::string_view AName) const;
    TDOMNode *FindChildByName(std::string_view AName) const;
    TDOMNode *FindElementByName(std::string_view AName);
    TDOMNode *FindBySelector(std::string_view Selector);
    void FindAllByName(std::string_view AName, TDOMNodeArray &Nodes);
    TDOMNode *GetPreviousSibling(bool SkipText) const;
    void GetXml(std::string &Out) const;
    void GetInnerXml(std::string &Out) const;
    void GetTextJoined(std::string_view Separator, std::string &Out) const;
    void GetChildText(std::string_view Selector, std::string &Out);

    bool CaseSensitive = false;
    TDOMNodeClosingType ClosingType = dncDefault;
    std::string Text;
    TDOMNode *Parent = nullptr;
    TKeyValueArrayObj Attributes;
    std::string Id;
    TStrArrayObj Classes;
    TDOMNodeArray Children;
    std::string Name;
    TDOMNodeType NodeType = dntNode;

private:
    bool sameText(std::string_view A, std::string_view B) const;
    void appendXml(std::string &Out) const;
    void appendTextJoined(std::string_view Separator, std::string &Out) const;
};

int32_t AddDOMNode(TDOMNodeArray &Nodes, TDOMNode *Node);

// Parses without validating: references and entities stay as written, nothing is an error.
class TDocDOM final
{
public:
    TDocDOM();
    ~TDocDOM();
    TDocDOM(const TDocDOM &) = delete;
    TDocDOM &operator=(const TDocDOM &) = delete;

    bool LoadFromFile(const std::string &FileName);
    bool ParseText(std::string_view Text);
    TDOMNode *FindNodeByPath(std::string_view Path) const;
    TDOMNode *FindFirstNodeByName(std::string_view AName) const;
    void FindNodesByName(std::string_view AName, bool Nested, TDOMNodeArray &Nodes) const;
    TDOMNode *FindNodeBySelector(std::string_view Selector) const;
    void GetTextByName(std::string_view AName, bool Trim, std::string_view Default,
                       std::string &Out) const;
    int32_t GetIntByName(std::string_view AName, int32_t Default) const;
    void GetTextBySelector(std::string_view Selector, bool Trim, std::string_view Default,
                           std::string &Out) const;
    void GetAttributeBySelector(std::string_view Selector, std::string_view AttributeName,
                                std::string_view Default, bool Trim, std::string &Value) const;

    TDOMNode *Root = nullptr;
    std::string Prolog;
    // Start tags deeper than this are kept as leaves, so hostile nesting cannot exhaust the
    // stack of the recursive queries.
    int32_t MaxDepth = 256;
    // Bounds for readers that want only the start of a document (0: none): parsing ends once
    // the tree holds MaxNodes nodes, or behind the first MaxTextBytes bytes of the text.
    int64_t MaxNodes = 0;
    int64_t MaxTextBytes = 0;
    // Parsing ends behind the first tag of this name, "/" first for an end tag ("/metadata");
    // empty: never.
    std::string StopAtTag;
};

// Decodes the five predefined entities and numeric character references; anything else, and
// references to characters XML cannot hold, stay as written.
std::string DecodeXmlText(std::string_view Text);
// Escapes &, <, >, ' and "; drops characters XML 1.0 forbids and turns invalid UTF-8 bytes
// into blanks. With ForAttribute, tab, line feed and carriage return become character
// references so that attribute-value normalisation keeps them.
std::string EscapeXmlText(std::string_view Text, bool ForAttribute);

} // namespace zarnic
