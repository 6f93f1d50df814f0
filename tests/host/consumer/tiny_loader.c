/* A host that loads the applet at run time, as a container does: it is compiled with
 * the header alone, links nothing of the applet, and finds the three functions in the
 * library file it opens. Also checks that the header's version is the package's. */
#include <PellarAppBL/PellarAppBL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#define PELLAR_TEXT(x) #x
/* The arguments are expanded here before PELLAR_TEXT turns them into strings. PELLAR_TEXT applied
   directly to a version macro would give the macro's name. With 1, 2 and 3 the adjacent literals
   join to "1.2.3". */
#define PELLAR_VERSION_OF(major, minor, patch) PELLAR_TEXT(major) "." PELLAR_TEXT(minor) "." PELLAR_TEXT(patch)

static const char16_t *PELLARAPPBL_CALL sendMessage(MessageRecord *record, FreeStringCallback *freeSlot) {
    (void)record;
    *freeSlot = NULL;
    /* A string literal lives as long as the program, so the pointer stays valid after the return
       and the free slot can be NULL. */
    return u"";
}

/* Returns 1 only when both texts reach their terminator together; a text that is merely the start
   of the other gives 0. */
static int same(const char16_t *a, const char16_t *b) {
    while (*a != 0 && *a == *b) {
        ++a, ++b;
    }
    return *a == *b;
}

/* Returns the exit status of a failure, so that main can report and leave in one statement. */
static int fail(const char *what) {
    printf("tiny loader: %s\n", what);
    return 1;
}

int main(void) {
    const char *headerVersion =
        PELLAR_VERSION_OF(PELLARAPPBL_VERSION_MAJOR, PELLARAPPBL_VERSION_MINOR, PELLARAPPBL_VERSION_PATCH);
    if (strcmp(headerVersion, PELLAR_PACKAGE_VERSION) != 0) {
        printf("tiny loader: the header says %s, the package %s\n", headerVersion, PELLAR_PACKAGE_VERSION);
        return 1;
    }
    /* The program and what it links must not define the entry points themselves. */
    void *self = dlopen(NULL, RTLD_NOW);
    /* This has to run before the library is opened, while a hit can only come from the program or
       what it was linked with. */
    if (self == NULL || dlsym(self, "initialize") != NULL || dlsym(self, "processMessage") != NULL) {
        return fail("the program itself holds the entry points: it linked the library");
    }
    /* RTLD_NOW resolves the library's undefined functions here, so a missing one fails the open
       and not a later call. RTLD_LOCAL keeps its symbols out of the lookups of other libraries;
       they are reached through this handle. */
    void *library = dlopen(PELLAR_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
    if (library == NULL) {
        return fail(dlerror());
    }
    InitializeFunction initializeApplet = (InitializeFunction)dlsym(library, "initialize");
    ProcessMessageFunction processApplet = (ProcessMessageFunction)dlsym(library, "processMessage");
    FinalizeFunction finalizeApplet = (FinalizeFunction)dlsym(library, "finalize");
    /* All three are checked before the first is called, so the applet is not started without the
       means to stop it. */
    if (initializeApplet == NULL || processApplet == NULL || finalizeApplet == NULL) {
        return fail("the library lacks an entry point");
    }

    HostCallbacks callbacks = {0};
    callbacks.sendMessage = sendMessage;
    if (initializeApplet(u"<CommandLineArguments><appletID>Pellview_BL</appletID></CommandLineArguments>",
                         &callbacks) != 0) {
        return fail("initialize failed");
    }
    MessageRecord record = {0};
    record.version = 3;
    record.receiverKind = u"Applet";
    record.receiverAppletID = u"Pellview_BL";
    record.receiverAppletVersion = u"1.0";
    record.receiverAppletInstanceID = u"";
    record.senderAppletID = u"TinyLoader";
    record.senderAppletVersion = u"1.0";
    record.senderAppletInstanceID = u"";
    record.messageName = u"ShowView";
    record.payload = u"<data/>";
    record.hostFlag1 = 1;
    record.extensionText = u"";
    /* NULL means nothing to free, and it stays so if the call leaves the slot unwritten. */
    FreeStringCallback freeAnswer = NULL;
    const char16_t *answer = processApplet(&record, &freeAnswer);
    int ok = answer != NULL && same(answer, u"Success");
    /* The answer was compared above, as it must not be read once freed. The free function may be
       code of the library, so it has to run before dlclose. */
    if (freeAnswer != NULL) {
        freeAnswer(answer);
    }
    ok = ok && finalizeApplet(u"tiny loader done") == 1;
    /* After this the three function pointers are no longer valid. The line printed next uses only
       the program's own version string and the saved result. */
    dlclose(library);
    printf("tiny loader %s: ShowView answered %s\n", headerVersion, ok ? "Success" : "something else");
    return ok ? 0 : 1;
}
