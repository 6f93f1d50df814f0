/*
 * PellarAppBL host interface.
 *
 * The applet is a plug-in library that a container host loads and drives through
 * three plain C functions: initialize, processMessage and finalize. Everything else
 * is message passing: a message is a MessageRecord with an XML payload, and every
 * outbound message is answered synchronously by the host's sendMessage callback.
 *
 * Text: every text that crosses the boundary is a zero-terminated string of UTF-16
 * code units (char16_t), on every platform.
 *
 * Threads: the library starts no threads and takes no locks. The host calls the three
 * entry points from one thread at a time; the callbacks are called on that same thread,
 * from inside the entry point, and must return before the library goes on.
 *
 * Ownership of strings: whoever allocates a string that crosses the boundary hands a
 * FreeStringCallback along with it (through a "free slot"). The receiver copies the
 * text and then calls that function exactly once with the same pointer, and only when
 * the function pointer is non-null. A null free function means the string is static
 * (or stays owned by its allocator) and is never freed by the receiver.
 *
 * Running out of memory: when an allocation fails during a call of an entry point,
 * that call either absorbs it, with exactly the output of a run without the failure,
 * or ends with the entry point's out-of-memory ending: the level-40 line
 * "<entry point> failed: out of memory" (when a log function is set) and the answer
 * of a failed call (processMessage: the empty text with a null free function;
 * initialize: 0; finalize: 0). What the call had already sent stays sent. The applet's
 * state afterwards is the one before the message or the fully updated one, never a
 * half; the next call is answered exactly as if nothing had failed. Nothing is written
 * to stdout or stderr, nothing leaks, nothing crashes or aborts. A failed allocation is
 * never read as bad input.
 *
 * This header compiles as C11 and as C++.
 */
#ifndef PELLARAPPBL_PELLARAPPBL_H
#define PELLARAPPBL_PELLARAPPBL_H

/*
 * The library's version. The build takes its project version from these three lines,
 * so the package files, the pkg-config file and the Windows DLL's version resource
 * carry the same numbers.
 */
#define PELLARAPPBL_VERSION_MAJOR 1
#define PELLARAPPBL_VERSION_MINOR 0
#define PELLARAPPBL_VERSION_PATCH 0

/*
 * Limits of every XML document the library reads: inbound payloads, the peers'
 * answers and the local configuration file. A document past any of them is refused
 * before it is parsed and counts as not XML (the answers of the message's own section).
 * No real document comes near them; they keep a hostile text from taking the host's
 * stack, memory or time.
 *   PELLARAPPBL_MAX_ELEMENT_DEPTH   levels of nested elements, the root being level 1
 *   PELLARAPPBL_MAX_ATTRIBUTES      attributes of one start tag, namespace declarations
 *                                   included
 *   PELLARAPPBL_MAX_DOCUMENT_NODES  nodes (elements, attributes, texts) of a document
 *                                   (Linux build)
 *   PELLARAPPBL_MAX_TEXT_UNITS      UTF-16 units of a payload or answer (Windows build),
 *                                   and bytes of a file (both builds)
 */
#define PELLARAPPBL_MAX_ELEMENT_DEPTH 256
#define PELLARAPPBL_MAX_ATTRIBUTES 64
#define PELLARAPPBL_MAX_DOCUMENT_NODES 1000000
#define PELLARAPPBL_MAX_TEXT_UNITS 67108864

#ifdef __cplusplus
#include <cstddef>
#include <cstdint>
#else
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include <uchar.h>
#endif

/*
 * PELLARAPPBL_API marks the three entry points. Whoever builds a library that exports
 * them defines PELLARAPPBL_BUILDING before including this header (this library's build
 * does, and so does the author of another plug-in of the same contract: its entry points
 * are then exported, with default visibility on Linux and dllexport on Windows). A host
 * that only loads the library at run time, by path, defines nothing: it never links the
 * entry points, and on Windows the declarations read as dllimport.
 */
#if defined(_WIN32)
#define PELLARAPPBL_CALL __cdecl
#if defined(PELLARAPPBL_BUILDING)
#define PELLARAPPBL_API __declspec(dllexport)
#else
#define PELLARAPPBL_API __declspec(dllimport)
#endif
#else
#define PELLARAPPBL_CALL
#if defined(PELLARAPPBL_BUILDING)
#define PELLARAPPBL_API __attribute__((visibility("default")))
#else
#define PELLARAPPBL_API
#endif
#endif

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Frees a string that crossed the boundary. Takes the pointer that was handed over
 * (never null when called by the library); the return value is ignored by the library.
 * The library's own free function frees with the C run time's free() and returns true.
 */
typedef bool(PELLARAPPBL_CALL *FreeStringCallback)(const char16_t *text);

/*
 * The flat message, used in both directions: the argument of processMessage (host to
 * library) and of sendMessage (library to host). On 32-bit targets it is exactly
 * 52 bytes with the offsets given beside each field; on 64-bit targets the same
 * fields keep the same order with their natural layout.
 *
 * Every text pointer points to a zero-terminated UTF-16 string. On a record handed to
 * processMessage the nine texts from receiverKind to payload must be non-null (a null
 * one makes the record invalid); the texts are borrowed for the duration of the call
 * and read where they lie, so they stay unchanged until the call returns (nested calls
 * included).
 * On a record handed to sendMessage every text is non-null and borrowed for the call:
 * the host copies what it keeps.
 *
 * version: 1, 2 or 3. The fields from extensionText on are read only when version is at
 * least 2 (extensionText, hostFlag3) or at least 3 (hostFlag4, hostFlag5); the
 * comparison is signed, so 0 and negative values count as 1. A version-1 record may
 * end right before extensionText. Records sent by the library carry version 3,
 * PELLARAPPBL_RECORD_VERSION.
 */
enum { PELLARAPPBL_RECORD_VERSION = 3 };

/* The offsets line up beside the fields. */
/* clang-format off */
typedef struct MessageRecord {
    int32_t version;                          /*  0 */
    const char16_t *receiverKind;             /*  4 "Core", "Container", "Applet", "CmdCtr" */
    const char16_t *receiverAppletID;         /*  8 */
    const char16_t *receiverAppletVersion;    /* 12 */
    const char16_t *receiverAppletInstanceID; /* 16 */
    const char16_t *senderAppletID;           /* 20 */
    const char16_t *senderAppletVersion;      /* 24 */
    const char16_t *senderAppletInstanceID;   /* 28 */
    const char16_t *messageName;              /* 32 the dispatch key */
    const char16_t *payload;                  /* 36 XML text, may be empty */
    uint8_t async;                 /* 40 1 on asynchronous sends; the answer is still synchronous */
    uint8_t hostFlag1;             /* 41 1 unless set otherwise; carried unchanged */
    uint8_t hostFlag2;             /* 42 0 unless set otherwise; carried unchanged */
    uint8_t padding0;              /* 43 always 0 */
    const char16_t *extensionText; /* 44 version >= 2; a null one reads as empty */
    uint8_t hostFlag3;             /* 48 version >= 2 */
    uint8_t hostFlag4;             /* 49 version 3 */
    uint8_t hostFlag5;             /* 50 version 3 */
    uint8_t padding1;              /* 51 always 0 */
} MessageRecord;
/* clang-format on */

/*
 * The host's send callback. Called by the library on the thread that is inside one of
 * the entry points. record: a complete version-3 record, valid during the call only.
 * freeSlot: never null; the host writes into it the function that frees the answer,
 * or leaves it null when the library must not free the answer. Returns the answer
 * text, or null for no answer (read as empty).
 *
 * <windows.h> defines SendMessageCallback as a macro for one of its own functions;
 * this header takes the name back for its type (call that function by its full name,
 * SendMessageCallbackW, where both are needed).
 */
#if defined(_WIN32) && defined(SendMessageCallback)
#undef SendMessageCallback
#endif
typedef const char16_t *(PELLARAPPBL_CALL *SendMessageCallback)(MessageRecord *record,
                                                                FreeStringCallback *freeSlot);

/*
 * The levels of the host's log callback. Level 50 serves two purposes by contract: the
 * XML layer's faults while building a document, and log text forwarded from the UI
 * applet, whatever that text says.
 */
enum {
    PELLARAPPBL_LOG_DETAILS = 10,
    PELLARAPPBL_LOG_WARNING = 20,
    PELLARAPPBL_LOG_PROGRESS = 30,
    PELLARAPPBL_LOG_FAULT = 40,
    PELLARAPPBL_LOG_BUILD_FAULT = 50
};

/*
 * The host's log callback. level: one of the PELLARAPPBL_LOG_ levels above. module
 * and component name the writer; the two further texts are always empty. format is
 * printf-style, and the only directives it can hold are three, each taking the next
 * argument: "%s" a const char16_t* (written as it is), "%d" an int (decimal) and "%x" an
 * unsigned (lower-case hexadecimal). None comes with a flag, width, precision or length,
 * and the library writes no other directive, not even "%%": every other character of a
 * format stands for itself. Text that came from another component always travels as an
 * argument, never as the format. All texts are valid during the call only.
 */
typedef void(PELLARAPPBL_CALL *LogCallback)(int level, const char16_t *module,
                                            const char16_t *component, const char16_t *text1,
                                            const char16_t *text2, const char16_t *format, ...);

/*
 * The host's services, handed to initialize. Owned by the host and read only during
 * initialize: the library keeps copies of the pointers, never the record itself.
 * Any pointer may be null: without sendMessage every send is answered empty, without
 * log nothing is logged. The reserved pointers are kept but never called.
 * 32-bit offsets: reserved0 0, sendMessage 4, log 8, reserved1 12, reserved2 16.
 */
typedef struct HostCallbacks {
    void *reserved0;
    SendMessageCallback sendMessage;
    LogCallback log;
    void *reserved1;
    void *reserved2;
} HostCallbacks;

/*
 * Starts the applet. launchText: the CommandLineArguments XML (appletID, appletVersion,
 * appletInstanceID, appletDIR), borrowed for the call. callbacks: borrowed for the
 * call. Returns 0 (also when either argument is null, in which case nothing happens).
 * May be called again: the callbacks are replaced and the set-up runs again.
 */
PELLARAPPBL_API int PELLARAPPBL_CALL initialize(const char16_t *launchText,
                                                const HostCallbacks *callbacks);

/*
 * Handles one inbound message and returns its answer. record: borrowed for the call;
 * null, or null in any text from receiverKind to payload, gives the answer
 * "InvalidArguments". freeSlot: may be null; when non-null the library writes into it
 * the function that frees the answer, or null when the answer is static. The host
 * copies the answer and then calls that function once with it. With a null freeSlot
 * nothing is handed over to free: the answer stays the library's and is valid until the
 * next processMessage call (a nested one included, see below) or unloading. The answer
 * is never null, and no failure inside the library reaches the host as anything but the
 * empty answer (with a null free function) and, when a log function is set, a level-40
 * line.
 *
 * A message that no handler serves is answered with the empty text and logged as a
 * level-20 warning whose format argument is the fixed text "MethodNotFound" (it holds
 * no directive). Two const char16_t* arguments follow it: the readable format
 * "WARN: %s message is not defined" and the message name, its one argument. The call
 * is log(20, "PellarAppBL", "ProcessMessageManager", "", "", "MethodNotFound",
 * "WARN: %s message is not defined", messageName): a host that renders only the format
 * shows "MethodNotFound"; one that knows this line renders the second format with the
 * name. Message names compare exactly, code unit by code unit.
 *
 * Before initialize: no handler is set up yet, so every valid record is answered with
 * the empty text (null free function) and nothing is sent or logged, since no host
 * callbacks are known; an invalid one is still answered "InvalidArguments". After
 * finalize: the handlers stay set up and messages are served as before, through the
 * callbacks of the last initialize, which the host keeps callable for as long as it
 * hands over messages.
 *
 * Nested messages: the host may call processMessage from inside its sendMessage
 * callback, while the library is still handling an earlier message (or initialize).
 * The library handles the nested message in full and then goes on with the outer one,
 * which sees what the nested one changed. Answers handed over with a free function are
 * unaffected by nesting. An answer that the library keeps itself (null freeSlot) does
 * not outlive the next processMessage call, and a nested call counts: the host copies
 * a nested answer before its callback returns, since the outer call may replace it,
 * and an answer it kept from before is gone once it makes a nested call.
 */
PELLARAPPBL_API const char16_t *PELLARAPPBL_CALL processMessage(const MessageRecord *record,
                                                                FreeStringCallback *freeSlot);

/*
 * Tells the applet that the host is about to unload it. text: borrowed for the call.
 * Returns 0 for a null text, else 1 (also before initialize). Messages are still served
 * afterwards, as processMessage says.
 */
PELLARAPPBL_API int PELLARAPPBL_CALL finalize(const char16_t *text);

/* Function pointer types for hosts that load the library at run time. */
typedef int(PELLARAPPBL_CALL *InitializeFunction)(const char16_t *, const HostCallbacks *);
typedef const char16_t *(PELLARAPPBL_CALL *ProcessMessageFunction)(const MessageRecord *,
                                                                   FreeStringCallback *);
typedef int(PELLARAPPBL_CALL *FinalizeFunction)(const char16_t *);

#ifdef __cplusplus
}
#endif

/* The binding layout of the 32-bit module, proved at compile time. */
#if UINTPTR_MAX == 0xFFFFFFFFu
#ifdef __cplusplus
#define PELLARAPPBL_STATIC_ASSERT static_assert
#else
#define PELLARAPPBL_STATIC_ASSERT _Static_assert
#endif
PELLARAPPBL_STATIC_ASSERT(sizeof(MessageRecord) == 52, "MessageRecord is 52 bytes");
/* One line per offset. */
/* clang-format off */
PELLARAPPBL_STATIC_ASSERT(offsetof(MessageRecord, version) == 0, "version at 0");
PELLARAPPBL_STATIC_ASSERT(offsetof(MessageRecord, receiverKind) == 4, "receiverKind at 4");
PELLARAPPBL_STATIC_ASSERT(offsetof(MessageRecord, receiverAppletID) == 8, "receiverAppletID at 8");
PELLARAPPBL_STATIC_ASSERT(offsetof(MessageRecord, receiverAppletVersion) == 12,
                          "receiverAppletVersion at 12");
PELLARAPPBL_STATIC_ASSERT(offsetof(MessageRecord, receiverAppletInstanceID) == 16,
                          "receiverAppletInstanceID at 16");
PELLARAPPBL_STATIC_ASSERT(offsetof(MessageRecord, senderAppletID) == 20, "senderAppletID at 20");
PELLARAPPBL_STATIC_ASSERT(offsetof(MessageRecord, senderAppletVersion) == 24,
                          "senderAppletVersion at 24");
PELLARAPPBL_STATIC_ASSERT(offsetof(MessageRecord, senderAppletInstanceID) == 28,
                          "senderAppletInstanceID at 28");
PELLARAPPBL_STATIC_ASSERT(offsetof(MessageRecord, messageName) == 32, "messageName at 32");
PELLARAPPBL_STATIC_ASSERT(offsetof(MessageRecord, payload) == 36, "payload at 36");
PELLARAPPBL_STATIC_ASSERT(offsetof(MessageRecord, async) == 40, "async at 40");
PELLARAPPBL_STATIC_ASSERT(offsetof(MessageRecord, hostFlag1) == 41, "hostFlag1 at 41");
PELLARAPPBL_STATIC_ASSERT(offsetof(MessageRecord, hostFlag2) == 42, "hostFlag2 at 42");
PELLARAPPBL_STATIC_ASSERT(offsetof(MessageRecord, extensionText) == 44, "extensionText at 44");
PELLARAPPBL_STATIC_ASSERT(offsetof(MessageRecord, hostFlag3) == 48, "hostFlag3 at 48");
PELLARAPPBL_STATIC_ASSERT(offsetof(MessageRecord, hostFlag4) == 49, "hostFlag4 at 49");
PELLARAPPBL_STATIC_ASSERT(offsetof(MessageRecord, hostFlag5) == 50, "hostFlag5 at 50");
PELLARAPPBL_STATIC_ASSERT(sizeof(HostCallbacks) == 20, "HostCallbacks is 20 bytes");
PELLARAPPBL_STATIC_ASSERT(offsetof(HostCallbacks, sendMessage) == 4, "sendMessage at 4");
PELLARAPPBL_STATIC_ASSERT(offsetof(HostCallbacks, log) == 8, "log at 8");
PELLARAPPBL_STATIC_ASSERT(offsetof(HostCallbacks, reserved1) == 12, "reserved1 at 12");
PELLARAPPBL_STATIC_ASSERT(offsetof(HostCallbacks, reserved2) == 16, "reserved2 at 16");
/* clang-format on */
#undef PELLARAPPBL_STATIC_ASSERT
#endif

#endif /* PELLARAPPBL_PELLARAPPBL_H */
