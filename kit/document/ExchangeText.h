#pragma once

// The written form of an exchange's steps and answer, the same for what a block expects
// and for what the library did, so that a mismatch shows as two texts side by side and
// the library's text can be pasted into the document.

#include <string>
#include <vector>

#include "kit/document/Exchange.h"

namespace pellar::document {

std::string renderSteps(const std::vector<Step> &steps, const std::u16string &answer);

// Placeholders of the document's texts: {config} (the path of the exchange's local
// configuration file) and {tabs:N} (N tab characters). The default web origin of the
// document stands for the one this build was configured with.
std::u16string expandText(const std::u16string &text, const std::u16string &configPath);

}  // namespace pellar::document
