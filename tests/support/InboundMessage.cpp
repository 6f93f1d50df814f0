/*
 * Flattens an inbound message's owned strings into the plain record of pointers that the library
 * takes, and builds the launch text by joining strings.
 */
#include "InboundMessage.h"

namespace pellar::test {

// Refills and returns the same member on each call, so a pointer from an earlier call shows the
// new values too. Call it again after changing a text, since assigning to a string may move the
// characters its pointer refers to.
const MessageRecord *InboundMessage::record() {
    flat = MessageRecord{};
    flat.version = version;
    flat.receiverKind = receiverKind.c_str();
    flat.receiverAppletID = receiverAppletID.c_str();
    flat.receiverAppletVersion = receiverAppletVersion.c_str();
    flat.receiverAppletInstanceID = receiverAppletInstanceID.c_str();
    flat.senderAppletID = senderAppletID.c_str();
    flat.senderAppletVersion = senderAppletVersion.c_str();
    flat.senderAppletInstanceID = senderAppletInstanceID.c_str();
    flat.messageName = messageName.c_str();
    flat.payload = payload.c_str();
    flat.async = async;
    flat.hostFlag1 = hostFlag1;
    flat.hostFlag2 = hostFlag2;
    flat.extensionText = extensionText.c_str();
    flat.hostFlag3 = hostFlag3;
    flat.hostFlag4 = hostFlag4;
    flat.hostFlag5 = hostFlag5;
    return &flat;
}

std::u16string launchArguments(const std::u16string &appletID, const std::u16string &appletVersion,
                               const std::u16string &appletInstanceID, const std::u16string &appletDIR) {
    // The values go in unescaped, so an ampersand in one stays bare.
    return u"<CommandLineArguments><appletID>" + appletID + u"</appletID><appletVersion>" + appletVersion +
           u"</appletVersion><appletInstanceID>" + appletInstanceID + u"</appletInstanceID><appletDIR>" + appletDIR +
           u"</appletDIR></CommandLineArguments>";
}

}  // namespace pellar::test
