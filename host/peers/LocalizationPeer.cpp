#include "peers/LocalizationPeer.h"

#include <system_error>

#include "kit/Utf.h"
#include "peers/PseudoLocale.h"
#include "peers/XmlEscape.h"
#include "peers/XmlReader.h"

namespace pellar::host {

std::u16string LocalizationPeer::answer(const HostMessage &message, PeerContext &context) {
    if (message.messageName == u"GetLocaleForApplet") {
        return locale(message, context);
    }
    if (message.messageName == u"LocalizeData") {
        return localize(message, context);
    }
    return notServed(message, appletID, context);
}

void LocalizationPeer::warnOnce(const std::string &text, PeerContext &context) {
    if (reported.insert(text).second) {
        context.trace.warning(text);
    }
}

std::u16string LocalizationPeer::locale(const HostMessage &message, PeerContext &context) {
    auto request = readPayload(message, appletID, context);
    if (request) {
        std::u16string path = request->textOf(u"path");
        if (!context.folder.resolve(path)) {
            warnOnce("GetLocaleForApplet names the dictionary folder \"" + kit::toUtf8(path) +
                         "\", which does not lie below the applet directory \"" +
                         kit::toUtf8(context.folder.appletDir()) + "\"",
                     context);
        }
    }
    context.trace.note(appletID, u"locale " + context.settings.locale + u" for " +
                                     (request ? request->textOf(u"appletID") : message.senderAppletID));
    return context.settings.locale;
}

std::u16string LocalizationPeer::localize(const HostMessage &message, PeerContext &context) {
    auto request = readPayload(message, appletID, context);
    if (!request) {
        return {};
    }
    std::u16string path = request->textOf(u"path");
    const XmlElement *data = request->find(u"localizeData");
    std::vector<const XmlElement *> keys;
    if (data != nullptr) {
        keys = data->findAll(u"data");
    }
    if (keys.empty()) {
        context.trace.fault("LocalizeData asks for no key: " + kit::toUtf8(message.payload));
        return u"<localizedData/>";
    }
    auto folder = context.folder.resolve(path);
    // The pseudo-locale serves the English dictionary's texts in its own form.
    const bool pseudo = context.settings.locale == PseudoLocale::name;
    std::u16string locale = pseudo ? PseudoLocale::source : context.settings.locale;
    const Dictionary *dictionary = nullptr;
    if (!folder) {
        warnOnce("LocalizeData names the folder \"" + kit::toUtf8(path) +
                     "\", which does not lie below the applet directory \"" + kit::toUtf8(context.folder.appletDir()) +
                     "\"; no texts from there",
                 context);
    } else {
        dictionary = dictionaryFor(*folder, locale, context);
    }
    std::u16string out = u"<localizedData>";
    const std::u16string served = pseudo ? std::u16string(PseudoLocale::name) : locale;
    for (const XmlElement *key : keys) {
        const std::u16string *found = dictionary == nullptr ? nullptr : dictionary->lookup(key->text);
        std::optional<std::u16string> text;
        if (found != nullptr) {
            text = pseudo ? PseudoLocale::of(*found) : *found;
        }
        out += u"<data>" + (text ? escapeXml(*text) : std::u16string()) + u"</data>";
        context.trace.note(appletID, text ? key->text + u": \"" + *text + u"\" (" + served + u")"
                                          : key->text + u": no text in " + served);
    }
    return out + u"</localizedData>";
}

const Dictionary *LocalizationPeer::dictionaryFor(const std::filesystem::path &folder, std::u16string &locale,
                                                  PeerContext &context) {
    std::error_code ignored;
    std::filesystem::path file = folder / Dictionary::fileNameFor(locale);
    if (std::filesystem::is_regular_file(file, ignored)) {
        return read(file, context);
    }
    std::filesystem::path fallback = folder / Dictionary::fileNameFor(fallbackLocale);
    if (locale != fallbackLocale && std::filesystem::is_regular_file(fallback, ignored)) {
        warnOnce(
            "no dictionary for " + kit::toUtf8(locale) + " in " + kit::pathToUtf8(folder) + "; texts come from en_US",
            context);
        locale = fallbackLocale;
        return read(fallback, context);
    }
    warnOnce("no dictionary for " + kit::toUtf8(locale) + " in " + kit::pathToUtf8(folder), context);
    return nullptr;
}

const Dictionary *LocalizationPeer::read(const std::filesystem::path &file, PeerContext &context) {
    auto it = dictionaries.find(file);
    if (it == dictionaries.end()) {
        std::string error;
        it = dictionaries.emplace(file, Dictionary::load(file, error)).first;
        if (!it->second) {
            context.trace.error("dictionary " + error);
        }
    }
    return it->second ? &*it->second : nullptr;
}

}  // namespace pellar::host
