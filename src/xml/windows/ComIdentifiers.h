#pragma once

#include <windows.h>

namespace pellar::xmlservice {

// The identifiers of the version 3.0 document service, written out here rather than
// taken from an import library, so that the module binds to exactly this version.

// The document class that file loading creates.
inline constexpr CLSID documentClassId = {0xF6D90F11, 0x9C73, 0x11D3, {0xB3, 0x2E, 0x00, 0xC0, 0x4F, 0x99, 0x0B, 0xB4}};

// The ProgID of the document class that string parsing creates; resolved at run time.
inline constexpr char documentProgId[] = "MSXML2.DOMDocument.3.0";

// IXMLDOMDocument2, the document interface every document is held by.
inline constexpr IID documentInterfaceId = {
    0x2933BF95, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};

// IXMLDOMElement, asked for to tell elements from other nodes and to set attributes.
inline constexpr IID elementInterfaceId = {
    0x2933BF86, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};

}  // namespace pellar::xmlservice
