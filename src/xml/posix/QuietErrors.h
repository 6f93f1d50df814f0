#pragma once

#include <libxml/xmlerror.h>

namespace pellar::xmlservice {

class OutOfMemoryWatch;

// For its lifetime, the calling thread's generic and structured error handlers of
// libxml2 are ones that drop every message; its end puts back exactly the handlers
// the thread had. libxml2 reports some failures (running out of memory while it builds
// a node or a buffer, say) only through these process-wide handlers, whose default
// writes to stderr; a host that uses libxml2 itself keeps its own handlers outside the
// applet's calls, its callbacks included, as every scope closes before the applet
// calls its host. A scope given a watch tells it of every report of running out of
// memory that it drops.
class QuietErrors {
public:
    QuietErrors();
    explicit QuietErrors(OutOfMemoryWatch &watch);
    ~QuietErrors();
    QuietErrors(const QuietErrors &) = delete;
    QuietErrors &operator=(const QuietErrors &) = delete;
    QuietErrors(QuietErrors &&) = delete;
    QuietErrors &operator=(QuietErrors &&) = delete;

private:
    explicit QuietErrors(OutOfMemoryWatch *watch);
    static void dropError(void *watch, xmlError *error);

    xmlGenericErrorFunc genericHandler;
    void *genericContext;
    xmlStructuredErrorFunc structuredHandler;
    void *structuredContext;
};

}  // namespace pellar::xmlservice
