/*
 * Builds altered payloads from a message's own markup and judges each by comparison, with no fixed
 * expected answer. For each message name two reference runs are played first, one with the payload
 * unchanged and one with text that is not XML. Each variant must then tell the same story as the
 * reference it belongs to. Each run goes through FreshCopy, so a variant does not meet a library
 * already used by another.
 */
#include "validate/LimitChecks.h"

#include <set>
#include <string>

#include "PellarAppBL/PellarAppBL.h"
#include "kit/Utf.h"
#include "validate/DocumentExchanges.h"
#include "validate/FreshCopy.h"

namespace pellar::validate {

namespace {

using document::Exchange;

// A payload the checks can grow: markup whose root element has an end tag of its own.
struct Markup {
    std::u16string start;  // up to and including the root's start tag
    // What stands between the two tags; additions go after it, so the original content comes
    // first.
    std::u16string inside;
    std::u16string end;  // the root's end tag

    // Splits at the first > and the last end tag. For a root named data that holds ab, open is 5
    // and close is 8, so inside is the 8 - 5 - 1 = 2 units from 6 on. A self-closing root has no
    // room for additions and is turned down.
    static std::optional<Markup> of(const std::u16string &payload) {
        const auto open = payload.find(u'>');
        const auto close = payload.rfind(u"</");
        // The test for a leading < comes before payload[open - 1], which makes open at least 1. A
        // start tag with an = is turned down because the variants add exactly the permitted number
        // of attributes, and one already there would put the root over the limit.
        if (payload.empty() || payload.front() != u'<' || open == std::u16string::npos ||
            close == std::u16string::npos || close < open || payload[open - 1] == u'/' ||
            payload.substr(0, open).find(u'=') != std::u16string::npos) {
            return std::nullopt;
        }
        return Markup{payload.substr(0, open + 1), payload.substr(open + 1, close - open - 1), payload.substr(close)};
    }
    std::u16string with(const std::u16string &added) const { return start + inside + added + end; }
    // The start begins with <, so the position of the name's end less 1 is its length: for data
    // the > is at 5 and 4 units are taken from 1.
    std::u16string rootName() const { return start.substr(1, start.find_first_of(u" \t\r\n>") - 1); }
};

// Elements nested levels deep.
std::u16string nested(int levels) {
    std::u16string text;
    for (int level = 0; level < levels; ++level) {
        text += u"<d>";
    }
    for (int level = 0; level < levels; ++level) {
        text += u"</d>";
    }
    return text;
}

std::u16string attributes(int count) {
    std::u16string text;
    for (int at = 1; at <= count; ++at) {
        // The names are numbered because XML allows an attribute name only once in a tag; a repeat
        // would be refused for that and not for the limit. The leading space lets the text follow
        // the root's name directly.
        text += u" a" + kit::toUtf16(std::to_string(at)) + u"=\"\"";
    }
    return text;
}

// A document past the size limit of this build: more nodes than a document may have
// (Linux), more UTF-16 units than a payload may have (Windows).
std::u16string pastSizeLimit(const Markup &markup) {
#ifdef _WIN32
    const std::size_t units = PELLARAPPBL_MAX_TEXT_UNITS;
    const std::size_t around = markup.start.size() + markup.inside.size() + markup.end.size();
    // One unit past the limit: if the limit were 100 and the markup took 30, 71 units are added
    // and the whole is 101. The markup itself has to be within the limit, as the subtraction is
    // unsigned.
    return markup.with(std::u16string(units - around + 1, u'x'));
#else
    std::u16string many;
    many.reserve(std::size_t{4} * (PELLARAPPBL_MAX_DOCUMENT_NODES + 1));
    // The loop includes its upper bound, so the added elements alone are one more than the limit,
    // at four units each as reserved above.
    for (int node = 0; node <= PELLARAPPBL_MAX_DOCUMENT_NODES; ++node) {
        many += u"<n/>";
    }
    return markup.with(many);
#endif
}

struct Variant {
    std::string what;
    std::u16string payload;
    // Chooses the reference run the variant is compared with.
    bool refused;  // handled as not XML, else as the plain payload
};

std::vector<Variant> variantsOf(const Markup &markup, bool withSize) {
    const int depth = PELLARAPPBL_MAX_ELEMENT_DEPTH;
    const int attributeLimit = PELLARAPPBL_MAX_ATTRIBUTES;
    // The limits come in pairs, the last value allowed and the first one refused. The root is
    // itself a level, so depth - 1 nested elements reach the limit and depth of them pass it. The
    // entity is declared but not used, so the declaration alone has to bring the refusal. For the
    // attributes, the > is cut off the start tag and put back after them.
    std::vector<Variant> variants{
        {std::to_string(depth) + " levels deep", markup.with(nested(depth - 1)), false},
        {std::to_string(depth + 1) + " levels deep", markup.with(nested(depth)), true},
        {"with an entity declaration", u"<!DOCTYPE " + markup.rootName() + u" [<!ENTITY e \"x\">]>" + markup.with(u""),
         true},
        {std::to_string(attributeLimit) + " attributes on the root",
         markup.start.substr(0, markup.start.size() - 1) + attributes(attributeLimit) + u">" + markup.inside +
             markup.end,
         false},
        {std::to_string(attributeLimit + 1) + " attributes on the root",
         markup.start.substr(0, markup.start.size() - 1) + attributes(attributeLimit + 1) + u">" + markup.inside +
             markup.end,
         true},
    };
    if (withSize) {
        variants.push_back({"past the size limit", pastSizeLimit(markup), true});
    }
    return variants;
}

}  // namespace

CheckResult LimitChecks::documentLimits(const CheckContext &context) {
    Findings findings;
    std::set<std::u16string> names;
    int payloads = 0;
    for (const Exchange *exchange : DocumentExchanges::ofThisPlatform(context.document)) {
        const std::optional<Markup> markup = Markup::of(exchange->in.payload);
        // The name is inserted last, so an exchange that is no message or has no usable markup
        // does not use it up for a later one with the same name.
        if (!DocumentExchanges::isMessage(*exchange) || !markup || !names.insert(exchange->in.name).second) {
            continue;
        }
        const auto playWith = [&](const std::u16string &payload) {
            Exchange changed = *exchange;
            changed.in.payload = payload;
            return FreshCopy::play(context, findings, context.document.setup(), changed);
        };
        const std::optional<Played> plain = playWith(markup->with(u""));
        const std::optional<Played> notXml = playWith(u"<<not xml & never closed");
        // The failed load is already in the findings, so the result is a failure and the empty
        // pass detail is not used.
        if (!plain || !notXml) {
            return findings.result("");
        }
        // The size variant is by far the longest payload, so just the first message accepted gets
        // it.
        for (const Variant &variant : variantsOf(*markup, names.size() == 1)) {
            const std::optional<Played> played = playWith(variant.payload);
            if (!played) {
                return findings.result("");
            }
            ++payloads;
            findings.tried();
            // The stories are compared without log steps: a refusal may be logged differently and
            // still count as the same handling.
            const std::string difference =
                DocumentExchanges::difference((variant.refused ? notXml : plain)->story(false), played->story(false));
            if (!difference.empty()) {
                findings.fail(DocumentExchanges::label(*exchange) + ", a payload " + variant.what,
                              std::string(variant.refused ? "not refused as not XML: "
                                                          : "not handled as the payload "
                                                            "within the limit: ") +
                                  difference);
            }
        }
    }
    // If no message had usable markup, tried was not called and this text ends up in a skip.
    return findings.result(std::to_string(payloads) + " payloads of " + std::to_string(names.size()) +
                           " messages at and past the depth and attribute limits, with an entity declaration and " +
                           "past the size limit: each within a limit handled as without the addition, each past " +
                           "one as not XML");
}

}  // namespace pellar::validate
