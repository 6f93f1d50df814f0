#include "peers/AnalyticsPeer.h"

namespace pellar::host {

std::u16string AnalyticsPeer::answer(const HostMessage &message, PeerContext &context) {
    if (message.messageName != u"zhdc.analytics.ets.sendEvent") {
        return notServed(message, appletID, context);
    }
    auto event = readPayload(message, appletID, context);
    if (!event) {
        return u"false";
    }
    Observations::Event recorded;
    recorded.code = event->textOf(u"eventCode");
    std::u16string line = u"event " + (recorded.code.empty() ? u"(no code)" : recorded.code);
    for (const char16_t *field : {u"eventSubCode", u"userGuid", u"eventReqActionCode", u"userTID", u"blob"}) {
        if (const XmlElement *e = event->find(field)) {
            line += u" " + std::u16string(field) + u"=\"" + e->text + u"\"";
        }
    }
    if (const XmlElement *params = event->find(u"eventParamData")) {
        for (const XmlElement *p : params->findAll(u"eventParam")) {
            const std::u16string *name = p->attribute(u"name");
            recorded.params.emplace_back(name == nullptr ? std::u16string() : *name, p->text);
            line += u" " + recorded.params.back().first + u"=\"" + p->text + u"\"";
        }
    }
    context.observed.events.push_back(std::move(recorded));
    context.trace.note(appletID, line);
    return u"true";
}

}  // namespace pellar::host
