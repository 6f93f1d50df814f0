#pragma once

namespace pellar::fuzz {

// Makes every message that reaches libxml2's process-wide error handlers a finding.
// The applet routes its XML library's messages to handlers of its own, per parse; a
// message that gets through would end on the host's stderr (the library's default) or
// in whatever handler the host installed for its own use of the library.
void trapProcessWideXmlErrors();

}  // namespace pellar::fuzz
