#pragma once

#include "docs/QRLDocDOM.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zarnic::fuzzing {

// One run of the document tree: parsing, the queries the readers make, selectors taken from
// the first line of the input, markup and the escaping helpers.
inline void RunDomInput(const uint8_t *Data, size_t Size)
{
    const std::string_view all(reinterpret_cast<const char *>(Data), Size);
    const size_t nl = all.find('\n');
    const std::string_view selector = nl == std::string_view::npos ? "" : all.substr(0, nl);
    const std::string_view text = nl == std::string_view::npos ? all : all.substr(nl + 1);
    TDocDOM dom;
    dom.ParseText(text);
    std::string out;
    dom.Root->GetXml(out);
    dom.Root->GetTextJoined(" ", out);
    for (std::string_view sel : {selector, std::string_view("ul > li"), std::string_view("a ~ b"),
                                 std::string_view("p + i"), std::string_view("div.note, [x=y]")}) {
        dom.GetTextBySelector(sel, true, "", out);
        dom.GetAttributeBySelector(sel, "href", "", true, out);
    }
    TDOMNodeArray nodes;
    dom.FindNodesByName("c", true, nodes);
    for (TDOMNode *node : nodes)
        node->GetChildText("v", out);
    dom.FindNodeByPath("a//b/c");
    dom.GetIntByName("x", 0);
    out = DecodeXmlText(text);
    out = EscapeXmlText(out, true);
}

} // namespace zarnic::fuzzing
