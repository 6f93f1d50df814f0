#pragma once

#include <libxml/xmlerror.h>

namespace pellar::xmlservice {

// For its lifetime, the calling thread's generic and structured error handlers of
// libxml2 are ones that drop every message; its end puts back exactly the handlers
// the thread had. libxml2 reports some failures (running out of memory while it builds
// a node or a buffer, say) only through these process-wide handlers, whose default
// writes to stderr; a host that uses libxml2 itself keeps its own handlers outside the
// applet's calls, its callbacks included, as every scope closes before the applet
// calls its host.
class QuietErrors {
public:
    QuietErrors();
    ~QuietErrors();

    // Whether libxml2 reported running out of memory through these handlers: some of
    // its functions say so only there.
    bool memoryRanOut() const { return ranOut; }
    QuietErrors(const QuietErrors &) = delete;
    QuietErrors &operator=(const QuietErrors &) = delete;
    QuietErrors(QuietErrors &&) = delete;
    QuietErrors &operator=(QuietErrors &&) = delete;

private:
    static void recordError(void *scope, xmlError *error);

    xmlGenericErrorFunc genericHandler;
    void *genericContext;
    xmlStructuredErrorFunc structuredHandler;
    void *structuredContext;
    bool ranOut = false;
};

}  // namespace pellar::xmlservice
