/* A host in plain C: loads nothing by hand, links the library through the public
 * header, and checks the boundary's basic promises from the C side. */

#include <stdarg.h>
#include <stdbool.h>
#include <stddef.h>
#include <stdio.h>
#include <string.h>
#include <uchar.h>

#include "PellarAppBL/PellarAppBL.h"

static int checks;
static int failures;

#define CHECK(condition)                                                                  \
    do {                                                                                  \
        ++checks;                                                                         \
        if (!(condition)) {                                                               \
            ++failures;                                                                   \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
        }                                                                                 \
    } while (0)

static bool equal16(const char16_t *a, const char16_t *b) {
    if (a == NULL || b == NULL) {
        return a == b;
    }
    while (*a != 0 && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

static bool startsWith16(const char16_t *text, const char16_t *prefix) {
    while (*prefix != 0) {
        if (*text++ != *prefix++) {
            return false;
        }
    }
    return true;
}

/* The last log line, rendered: %s takes a char16_t text, %d an int, %x an unsigned. */
static char16_t lastLine[1024];
static int logCount;

static void append16(size_t *at, char16_t unit) {
    if (*at + 1 < sizeof lastLine / sizeof lastLine[0]) {
        lastLine[(*at)++] = unit;
    }
}

static void appendNumber(size_t *at, unsigned long value, unsigned base) {
    char digits[32];
    size_t count = 0;
    do {
        digits[count++] = "0123456789abcdef"[value % base];
        value /= base;
    } while (value != 0 && count < sizeof digits);
    while (count > 0) {
        append16(at, (char16_t)digits[--count]);
    }
}

static void PELLARAPPBL_CALL hostLog(int level, const char16_t *module, const char16_t *component,
                                     const char16_t *text1, const char16_t *text2, const char16_t *format, ...) {
    va_list args;
    size_t at = 0;
    (void)level;
    (void)module;
    (void)component;
    (void)text1;
    (void)text2;
    va_start(args, format);
    for (; *format != 0; ++format) {
        if (format[0] == u'%' && format[1] == u's') {
            const char16_t *text = va_arg(args, const char16_t *);
            while (text != NULL && *text != 0) {
                append16(&at, *text++);
            }
            ++format;
        } else if (format[0] == u'%' && format[1] == u'd') {
            int value = va_arg(args, int);
            if (value < 0) {
                append16(&at, u'-');
                appendNumber(&at, 0ul - (unsigned long)value, 10);
            } else {
                appendNumber(&at, (unsigned long)value, 10);
            }
            ++format;
        } else if (format[0] == u'%' && format[1] == u'x') {
            appendNumber(&at, va_arg(args, unsigned), 16);
            ++format;
        } else {
            append16(&at, *format);
        }
    }
    va_end(args);
    lastLine[at] = 0;
    ++logCount;
}

static int sendCount;
static int freeCount;
static int badRecords;
static const char16_t hostAnswer[] = u"<answer/>";

static bool PELLARAPPBL_CALL hostFree(const char16_t *text) {
    if (text == hostAnswer) {
        ++freeCount;
    }
    return true;
}

static const char16_t *PELLARAPPBL_CALL hostSend(MessageRecord *record, FreeStringCallback *freeSlot) {
    ++sendCount;
    if (record == NULL || record->version != 3 || record->receiverKind == NULL || record->messageName == NULL ||
        record->payload == NULL || record->extensionText == NULL || freeSlot == NULL) {
        ++badRecords;
        return NULL;
    }
    *freeSlot = hostFree;
    return hostAnswer;
}

static bool PELLARAPPBL_CALL neverCalled(const char16_t *text) {
    (void)text;
    ++failures;
    return false;
}

int main(void) {
    HostCallbacks callbacks = {NULL, hostSend, hostLog, NULL, NULL};
    FreeStringCallback slot = neverCalled;
    const char16_t *answer;
    MessageRecord record;

    CHECK(initialize(NULL, &callbacks) == 0);
    CHECK(logCount == 0);
    CHECK(initialize(u"<CommandLineArguments><appletID>chost</appletID></CommandLineArguments>", &callbacks) == 0);
    CHECK(logCount > 0);
    CHECK(sendCount > 0);
    CHECK(badRecords == 0);
    CHECK(freeCount == sendCount); /* every answer freed exactly once */

    answer = processMessage(NULL, &slot);
    CHECK(equal16(answer, u"InvalidArguments"));
    CHECK(slot == NULL);

    memset(&record, 0, sizeof record);
    record.version = 3;
    record.receiverKind = u"Applet";
    record.receiverAppletID = u"Pellview_BL";
    record.receiverAppletVersion = u"1.0";
    record.receiverAppletInstanceID = u"";
    record.senderAppletID = u"chost";
    record.senderAppletVersion = u"1.0";
    record.senderAppletInstanceID = u"";
    record.messageName = u"ShowView";
    record.payload = u"<view/>";
    record.hostFlag1 = 1;
    record.extensionText = u"";
    slot = neverCalled;
    answer = processMessage(&record, &slot);
    CHECK(equal16(answer, u"Success"));
    CHECK(slot == NULL);

    record.messageName = u"NoSuchMessage";
    answer = processMessage(&record, NULL);
    CHECK(equal16(answer, u""));

    CHECK(finalize(NULL) == 0);
    CHECK(finalize(u"bye") == 1);
    CHECK(startsWith16(lastLine, u"Finalize called: bye"));

    if (failures != 0) {
        fprintf(stderr, "chost: %d of %d checks failed\n", failures, checks);
        return 1;
    }
    printf("chost: all %d checks passed\n", checks);
    return 0;
}
