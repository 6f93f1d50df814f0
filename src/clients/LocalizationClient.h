#pragma once

#include <map>
#include <string>

namespace pellar {

class ProcessMessageManager;

// Turns key texts ("key=default text") into display texts through the
// localization extension, asking it at most once per distinct key per run.
class LocalizationClient {
public:
    explicit LocalizationClient(ProcessMessageManager *owner) : manager(owner) {}

    // The text to show: a reference into the cache, or to the argument itself when it
    // is passed through untranslated.
    const std::u16string &localize(const std::u16string &keySpecification);
    std::u16string fetchLocalizedText(const std::u16string &fullKey, const std::u16string &dictionaryPath);

    ProcessMessageManager *manager;
    std::map<std::u16string, std::u16string> cache;
    std::u16string dictionaryFolder;
    std::u16string keyPrefix;
};

// A copy of the panel processor's localization of the key text.
std::u16string getLocalizedString(const std::u16string &keySpecification);

// Asks the localization extension under which locale the applet runs and stores the
// answer, unchanged, in locale; "en_US" when the extension gives no answer.
void fetchLocale(ProcessMessageManager &manager, std::u16string &locale);

// The panel processor's client. Defined beside the processor, so that this layer does
// not depend on the panel's class.
LocalizationClient &panelLocalizationClient();

}  // namespace pellar
