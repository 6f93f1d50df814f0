#include "clients/LocalizationClient.h"
#include "messaging/Registries.h"
#include "panel/PellarAppBLMessageProcessor.h"

namespace pellar {

namespace {

// A function-local static: created on first use (the language makes two threads that
// arrive together wait for the one that constructs it) and destroyed at unload. The
// registries are constructed at load, before this, so they outlive the processor.
PellarAppBLMessageProcessor &panelProcessor() {
    static PellarAppBLMessageProcessor instance;
    return instance;
}

}  // namespace

ProcessMessageManager &processor() { return panelProcessor(); }

LocalizationClient &panelLocalizationClient() { return panelProcessor().localizationClient; }

}  // namespace pellar
