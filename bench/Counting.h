#pragma once

namespace pellar::bench {

// A count (--count, bench/count.sh) is a budget's measurement: two counts of one row on
// one build must agree to the instruction. What would move them from one run to the
// next is fixed once counting starts, before anything reaches libxml2 or the applet:
// - time() (defined in Counting.cpp for the whole process) stops at 0. libxml2 seeds
//   the hashing of its dictionaries and hash tables from it, so that from one second to
//   the next the same names collide differently and its tables grow at other moments
//   (half a percent of a message).
// - The session loads a copy of the library whose path is as long in every process
//   and checkout (CountedAppletFile), not a private copy with a random name: one byte
//   more in a path the loader or the applet keeps shifts every later block on the heap,
//   which changes how far memcmp's vector loops run on libxml2's dictionary strings.
//   Files the bench writes have names of one length for the same reason (ConfigFile),
//   and bench/count.sh gives each count a temporary folder of its own, named at one
//   length, and a fixed environment.
void startCounting();
bool counting();

}  // namespace pellar::bench
