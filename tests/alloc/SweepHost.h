#pragma once

// The host of the allocation sweep: peers that answer as a working container's do, and
// a transcript of everything the applet hands the host during one call (each message
// sent, each log line, the answer), to compare a call with the same call of a clean run.

#include <string>

#include "PellarAppBL/PellarAppBL.h"

namespace pellar::alloc {

// The callbacks to hand to initialize; their allocations are the host's own.
const HostCallbacks &sweepCallbacks();

// The configuration file the preferences peer names (written by the caller).
void setConfigPath(const std::string &path);
// The code with which the container answers a sign-on jump (0: opened).
void setJumpCode(int code);
// The client ID the container answers with.
void setClientID(const std::u16string &clientID);

// What the applet handed the host since the last call.
std::string takeTranscript();
// Adds a line to the transcript (the answer of an entry point, say).
void record(const std::string &line);
// The transcript's lines so far, without taking them.
const std::string &transcript();

// UTF-16 text as the transcript shows it (ASCII kept, any other unit as \uXXXX).
std::string shown(const char16_t *text);

}  // namespace pellar::alloc
