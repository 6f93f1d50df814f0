#pragma once

#include <libxml/xmlerror.h>

namespace pellar::xmlservice {

// Whether libxml2 reported running out of memory while a QuietErrors scope given this
// watch silenced the thread's error handlers. Some of its functions say so only there:
// a serialisation whose buffer could not grow returns what it wrote, cut short, and a
// parse may go on with a tree short of a node.
class OutOfMemoryWatch {
public:
    // One report the scope dropped.
    void notice(const xmlError &error);
    bool ranOut() const { return outOfMemory; }

private:
    bool outOfMemory = false;
};

}  // namespace pellar::xmlservice
