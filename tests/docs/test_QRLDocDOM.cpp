/*
 * Tests the DOM parser and its queries. They cover how text becomes a node tree under Root, with
 * the prolog, implicit closing, stray end tags and self-closing tags, and path lookup. They also
 * cover CSS-like selectors on a fixed document, case sensitivity, and the depth, node, text and
 * stop-tag bounds. The rest check XML entity decoding and escaping and replay the saved fuzz
 * inputs.
 */
#include "docs/QRLDocDOM.h"

#include "../common/FuzzDomInput.h"
#include "../common/FuzzReplay.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <functional>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

// Root writes only its children, so the result starts at the first real tag and leaves out the
// prolog.
std::string xmlOf(const TDocDOM &Dom)
{
    std::string out;
    Dom.Root->GetXml(out);
    return out;
}

TEST(DocDOM, PrologAndNesting)
{
    TDocDOM dom;
    EXPECT_TRUE(dom.ParseText(R"(<?xml version="1.0"?><a><b x="1">t</b><c/></a>)"));
    EXPECT_EQ(dom.Prolog, R"(<?xml version="1.0"?>)");
    ASSERT_EQ(dom.Root->ChildCount(), 1);
    TDOMNode *a = dom.Root->Children[0];
    EXPECT_EQ(a->Name, "a");
    ASSERT_EQ(a->ChildCount(), 2);
    // Attribute names match without regard to case by default: x is found as X.
    EXPECT_EQ(a->Children[0]->GetAttribute("X"), "1");
    EXPECT_EQ(a->Children[1]->ClosingType, dncSelfClosing);
    EXPECT_EQ(xmlOf(dom), R"(<a><b x="1">t</b><c/></a>)");
}

TEST(DocDOM, ImplicitClosingAndStrayEndTags)
{
    TDocDOM dom;
    dom.ParseText("<p><b>text</p><i>next</i></q>");
    ASSERT_EQ(dom.Root->ChildCount(), 2);
    TDOMNode *b = dom.Root->Children[0]->Children[0];
    EXPECT_EQ(b->Name, "b");
    EXPECT_EQ(b->ClosingType, dncNone);
    EXPECT_EQ(dom.Root->Children[1]->Name, "i");
    // The end tag of p closes the open b, which keeps no end tag of its own, and the stray end tag
    // of q is dropped.
    EXPECT_EQ(xmlOf(dom), "<p><b>text</p><i>next</i>");
}

TEST(DocDOM, SelfClosingKeepsAttributesWithoutSlash)
{
    TDocDOM dom;
    dom.ParseText(R"(<br/><img src="a.png" />)");
    ASSERT_EQ(dom.Root->ChildCount(), 2);
    EXPECT_EQ(dom.Root->Children[0]->Name, "br");
    EXPECT_EQ(dom.Root->Children[1]->ClosingType, dncSelfClosing);
    EXPECT_EQ(dom.Root->Children[1]->GetAttribute("src"), "a.png");
    // The blank before the slash is not kept on output.
    EXPECT_EQ(xmlOf(dom), R"(<br/><img src="a.png"/>)");
}

TEST(DocDOM, TextKeepsReferencesAndInnerMarkup)
{
    TDocDOM dom;
    dom.ParseText("<t>a &amp; <i>b</i></t>");
    std::string text;
    dom.GetTextByName("t", false, "", text);
    // Inner markup and entity references come back as written, undecoded.
    EXPECT_EQ(text, "a &amp; <i>b</i>");
    dom.Root->GetTextJoined("|", text);
    // GetTextJoined puts the separator between the text pieces of nested elements.
    EXPECT_EQ(text, "a &amp; |b");
}

TEST(DocDOM, Paths)
{
    TDocDOM dom;
    dom.ParseText("<a><x/><b><c>1</c></b></a>");
    // Empty steps are skipped and leading blanks and slashes ignored, but each step must be a
    // direct child. c lies under b, so a/c fails, and a path of slashes alone finds nothing.
    EXPECT_EQ(dom.FindNodeByPath("a//b")->Name, "b");
    EXPECT_EQ(dom.FindNodeByPath(" /a/b/c")->Name, "c");
    EXPECT_EQ(dom.FindNodeByPath("a/c"), nullptr);
    EXPECT_EQ(dom.FindNodeByPath("//"), nullptr);
}

TEST(DocDOM, FirstByNameLastBySelector)
{
    TDocDOM dom;
    dom.ParseText("<html><title>one</title><div><title>two</title></div></html>");
    std::string text;
    dom.GetTextByName("title", true, "-", text);
    // By name the first match in document order wins, by selector the last; the default fills in
    // when nothing matches.
    EXPECT_EQ(text, "one");
    dom.GetTextBySelector("title", true, "-", text);
    EXPECT_EQ(text, "two");
    dom.GetTextBySelector("h1", true, "-", text);
    EXPECT_EQ(text, "-");
}

TEST(DocDOM, MetadataQueries)
{
    TDocDOM dom;
    dom.ParseText(R"(<container><rootfiles><rootfile full-path=" OEBPS/c.opf " media-type="x"/>)"
                  R"(</rootfiles></container><meta property="schema:numberOfPages" content="12"/>)"
                  R"(<pages> 7 </pages><dc:title>T</dc:title>)");
    std::string value;
    dom.GetAttributeBySelector("rootfile", "full-path", "-", true, value);
    // Attribute values are trimmed of surrounding blanks.
    EXPECT_EQ(value, "OEBPS/c.opf");
    dom.GetAttributeBySelector("rootfile", "missing", "-", true, value);
    EXPECT_EQ(value, "-");
    dom.GetAttributeBySelector("meta[property=schema:numberOfPages]", "content", "", false, value);
    EXPECT_EQ(value, "12");
    // The integer text is trimmed; text that is not a number gives the default.
    EXPECT_EQ(dom.GetIntByName("pages", -1), 7);
    EXPECT_EQ(dom.GetIntByName("dc:title", -1), -1);
    dom.GetTextByName("dc:title", false, "", value);
    EXPECT_EQ(value, "T");
}

struct SelectorCase
{
    const char *Tag;
    const char *Selector;
    const char *Expected; // ids of the matching elements, in document order
};

class DocDOMSelectors : public ::testing::TestWithParam<SelectorCase>
{
};

TEST_P(DocDOMSelectors, Matches)
{
    TDocDOM dom;
    dom.ParseText(R"(<ul id="u"><li id="l1" class="x note">a</li>text<li id="l2" data-x="1"/></ul>)"
                  R"(<div id="d" class="Note"><p id="p"><i id="i"></i></p><span id="s"/></div>)"
                  R"(<meta id="m" property="og:title schema:numberOfPages" content="4"/>)");
    TDOMNodeArray all;
    std::string got;
    // Visits the nodes in document order, tests only elements, and collects the ids of those that
    // match.
    std::function<void(TDOMNode *)> walk = [&](TDOMNode *Node) {
        if (Node->NodeType == dntNode && Node->MatchesSelector(GetParam().Selector))
            got += (got.empty() ? "" : ",") + Node->Id;
        for (TDOMNode *child : Node->Children)
            walk(child);
    };
    walk(dom.Root);
    EXPECT_EQ(got, GetParam().Expected);
}

// Ids and class names match without case (#L1, and .note on Note), and *= tests for a substring.
// :empty matches elements with no children. Other pseudo-classes are ignored, so li:first-child
// matches both items. A dangling combinator or an empty selector matches nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, DocDOMSelectors,
    ::testing::Values(
        SelectorCase{"name", "li", "l1,l2"}, SelectorCase{"star", "*", "u,l1,l2,d,p,i,s,m"},
        SelectorCase{"id", "#L1", "l1"}, SelectorCase{"class", ".note", "l1,d"},
        SelectorCase{"tagClass", "div.note", "d"}, SelectorCase{"attrExists", "[data-x]", "l2"},
        SelectorCase{"attrEquals", "li[data-x=1]", "l2"},
        SelectorCase{"attrValue", "[content=4]", "m"},
        SelectorCase{"attrContains", "[property*=title]", "m"},
        SelectorCase{"child", "ul > li", "l1,l2"}, SelectorCase{"descendant", "div i", "i"},
        SelectorCase{"adjacent", "p + span", "s"}, SelectorCase{"sibling", "li ~ li", "l2"},
        SelectorCase{"list", "i, span", "i,s"}, SelectorCase{"empty", ":empty", "l2,i,s,m"},
        SelectorCase{"pseudoIgnored", "li:first-child", "l1,l2"},
        SelectorCase{"trailingCombinator", "ul >", ""}, SelectorCase{"noLeftPart", "> li", ""},
        SelectorCase{"emptySelector", "", ""}),
    [](const auto &Info) { return std::string(Info.param.Tag); });

TEST(DocDOM, CaseSensitiveComparison)
{
    TDocDOM dom;
    dom.ParseText(R"(<A Class="Big">x</A>)");
    TDOMNode *a = dom.Root->Children[0];
    EXPECT_TRUE(a->MatchesSelector("a.big"));
    // Set on Root, the flag also applies to a below it: a.big no longer matches, and class no
    // longer finds the attribute written Class.
    dom.Root->SetCaseSensitive(true);
    EXPECT_FALSE(a->MatchesSelector("a.big"));
    EXPECT_TRUE(a->MatchesSelector("A.Big"));
    EXPECT_EQ(a->GetAttribute("class"), "");
}

TEST(DocDOM, DeepNestingIsFlattenedQuickly)
{
    std::string text;
    for (int i = 0; i < 200000; ++i)
        text += "<d>";
    TDocDOM dom;
    dom.ParseText(text);
    std::string out;
    dom.Root->GetXml(out);
    int depth = 0;
    for (TDOMNode *n = dom.Root; !n->Children.empty(); n = n->Children[0])
        ++depth;
    // Nesting stops at MaxDepth, so the chain of first children below Root has exactly MaxDepth +
    // 1 links, however many tags were opened.
    EXPECT_EQ(depth, dom.MaxDepth + 1);
}

TEST(DocDOM, ReadersBoundNodesTextAndStopTag)
{
    struct Row
    {
        const char *tag;
        int64_t maxNodes;
        int64_t maxTextBytes;
        const char *stopAtTag;
        std::string text;
        const char *first; // text of element "a", "-" when it is missing
        const char *last;  // text of element "z"
    };
    std::string many;
    for (int i = 0; i < 200000; ++i)
        many += "<b/>";
    // A node bound of 1000 or a text bound of 64 bytes ends parsing before z. A 7-byte bound ends
    // inside the text of a, which is found but empty. A stop tag with a slash stops at that end
    // tag and one without stops at the start tag; a tag that never occurs lets everything through.
    const std::vector<Row> rows{
        {"no bounds", 0, 0, "", "<r><a>1</a>" + many + "<z>2</z></r>", "1", "2"},
        {"nodes", 1000, 0, "", "<r><a>1</a>" + many + "<z>2</z></r>", "1", "-"},
        {"text", 0, 64, "", "<r><a>1</a>" + many + "<z>2</z></r>", "1", "-"},
        {"text cut inside", 0, 7, "", "<r><a>1</a><z>2</z></r>", "", "-"},
        {"end tag", 0, 0, "/m", "<r><m><a>1</a></m><z>2</z></r>", "1", "-"},
        {"start tag", 0, 0, "body", "<html><a>1</a><body><z>2</z></body></html>", "1", "-"},
        {"no such tag", 0, 0, "/x", "<r><a>1</a><z>2</z></r>", "1", "2"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.tag);
        TDocDOM dom;
        dom.MaxNodes = row.maxNodes;
        dom.MaxTextBytes = row.maxTextBytes;
        dom.StopAtTag = row.stopAtTag;
        // Parsing still reports success when a bound cuts it short.
        EXPECT_TRUE(dom.ParseText(row.text));
        std::string value;
        dom.GetTextByName("a", true, "-", value);
        EXPECT_EQ(value, row.first);
        dom.GetTextByName("z", true, "-", value);
        EXPECT_EQ(value, row.last);
    }
    TDocDOM bounded;
    bounded.MaxNodes = 1000;
    bounded.ParseText("<r>" + many + "</r>");
    // r counts toward the bound, so the 1000 nodes are r and 999 b children.
    EXPECT_EQ(bounded.Root->Children.at(0)->ChildCount(), 999);
}

struct EscapeCase
{
    const char *Tag;
    std::string Input;
    std::string Decoded;
};

class DocDOMDecoding : public ::testing::TestWithParam<EscapeCase>
{
};

TEST_P(DocDOMDecoding, Decodes)
{
    EXPECT_EQ(DecodeXmlText(GetParam().Input), GetParam().Decoded);
}

// Entities decode once (&amp;amp; gives &amp;). Unknown names, a lone ampersand, and numeric
// references to code point 0, a surrogate or a point beyond the Unicode range are left as written.
INSTANTIATE_TEST_SUITE_P(
    Cases, DocDOMDecoding,
    ::testing::Values(EscapeCase{"named", "&lt;a&gt; &amp;amp; &quot;&apos;", "<a> &amp; \"'"},
                      EscapeCase{"numeric", "&#65;&#x42;&#X43;", "ABC"},
                      EscapeCase{"utf8", "&#x20AC;", "\xE2\x82\xAC"},
                      EscapeCase{"unknownEntity", "&nbsp;&bogus", "&nbsp;&bogus"},
                      EscapeCase{"forbiddenChar", "&#0;&#xD800;&#99999999;",
                                 "&#0;&#xD800;&#99999999;"},
                      EscapeCase{"bareAmpersand", "a & b", "a & b"}),
    [](const auto &Info) { return std::string(Info.param.Tag); });

TEST(DocDOM, EscapingDropsForbiddenAndKeepsBreaksInAttributes)
{
    EXPECT_EQ(EscapeXmlText("a&<>'\"", false), "a&amp;&lt;&gt;&apos;&quot;");
    // Control characters other than tab, LF and CR are dropped.
    EXPECT_EQ(EscapeXmlText(std::string("x\x01y\x0Bz", 5), false), "xyz");
    EXPECT_EQ(EscapeXmlText("\xEF\xBF\xBE!", false), "!");
    // A byte that is not valid UTF-8 becomes a blank.
    EXPECT_EQ(EscapeXmlText("a\xFF"
                            "b",
                            false),
              "a b");
    EXPECT_EQ(EscapeXmlText("1\t2\n3\r", true), "1&#9;2&#10;3&#13;");
    // With the attribute flag on, tab, LF and CR all become character references. With it off only
    // CR does, so a CR LF keeps its LF.
    EXPECT_EQ(EscapeXmlText("1\n2\r\n", false), "1\n2&#13;\n");
    EXPECT_EQ(DecodeXmlText(EscapeXmlText("a&b<\"c\"\n", true)), "a&b<\"c\"\n");
}

TEST(DomFuzzInputs, ReplayWithoutFault)
{
    const std::vector<std::string> files = testing::fuzzInputs("dom");
    // The corpus must not be empty; each input then only has to run without a fault.
    EXPECT_FALSE(files.empty());
    for (const std::string &file : files) {
        SCOPED_TRACE(file);
        const std::string bytes = testing::readBytes(file);
        fuzzing::RunDomInput(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
    }
}

} // namespace
} // namespace zarnic
