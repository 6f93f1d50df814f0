#include "entry/Processor.h"

#include "panel/PellarAppBLMessageProcessor.h"

namespace pellar {

// A function-local static: created on first use (the language makes two threads that
// arrive together wait for the one that constructs it) and destroyed at unload. The
// registries are constructed at load, before this, so they outlive the processor.
ProcessMessageManager &processor() {
    static PellarAppBLMessageProcessor instance;
    return instance;
}

}  // namespace pellar
