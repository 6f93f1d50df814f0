/* The smallest host: starts the applet, asks it to show its view and stops it. */
#include <PellarAppBL/PellarAppBL.h>
#include <stdio.h>

static const char16_t *PELLARAPPBL_CALL sendMessage(MessageRecord *record, FreeStringCallback *freeSlot) {
    (void)record;
    *freeSlot = NULL; /* the answer is static: the applet must not free it */
    return u"";
}

/* The loop stops at the first difference or at the end of a. The last comparison is then true only
   if both texts ended together: "ab" against "abc" compares 0 with "c" and gives 0. */
static int same(const char16_t *a, const char16_t *b) {
    while (*a != 0 && *a == *b) {
        ++a, ++b;
    }
    return *a == *b;
}

int main(void) {
    /* Zeroing the structure leaves the callbacks that are not set here as null pointers. */
    HostCallbacks callbacks = {0};
    callbacks.sendMessage = sendMessage;
    if (initialize(u"<CommandLineArguments><appletID>Pellview_BL</appletID></CommandLineArguments>", &callbacks) != 0) {
        return 1;
    }
    MessageRecord record = {0};
    record.version = 3;
    record.receiverKind = u"Applet";
    record.receiverAppletID = u"Pellview_BL";
    record.receiverAppletVersion = u"1.0";
    record.receiverAppletInstanceID = u"";
    record.senderAppletID = u"TinyHost";
    record.senderAppletVersion = u"1.0";
    record.senderAppletInstanceID = u"";
    record.messageName = u"ShowView";
    record.payload = u"<data/>";
    record.hostFlag1 = 1;
    record.extensionText = u"";
    /* Starts as NULL so that a slot left unwritten is not called as a garbage pointer below. */
    FreeStringCallback freeAnswer = NULL;
    const char16_t *answer = processMessage(&record, &freeAnswer);
    /* The comparison has to come before the free call, after which the text may be gone. */
    int ok = answer != NULL && same(answer, u"Success");
    if (freeAnswer != NULL) {
        freeAnswer(answer);
    }
    printf("tiny host: ShowView answered %s\n", ok ? "Success" : "something else");
    /* The two calls report success differently: initialize by 0, finalize by 1. */
    return ok && finalize(u"tiny host done") == 1 ? 0 : 1;
}
